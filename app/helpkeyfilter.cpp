/*
 * Turns a plain F1 key press into a call on the help viewer. The event filter hands the key to
 * showHelpForFocus, which looks for a panel number kept as a property on a menu action or a
 * widget. A highlighted menu item comes first, then the focused widget and its parents, and
 * general help is what remains.
 */
#include "app/helpkeyfilter.h"

#include "app/helpviewer.h"
#include "platform/widgets/commandmenu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace {

// An unset property gives an invalid QVariant, for which toInt sets `ok` to false; zero and
// negative numbers count as no panel as well.
std::optional<int> panelProperty(const QObject* object)
{
    bool ok = false;
    const int panel = object->property(CommandMenu::kHelpPanelProperty).toInt(&ok);
    return ok && panel > 0 ? std::optional<int>(panel) : std::nullopt;
}

} // namespace

HelpKeyFilter::HelpKeyFilter(HelpViewer& viewer, QObject* parent) : QObject(parent), m_viewer(viewer) {}

std::optional<int> HelpKeyFilter::panelOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (const auto panel = panelProperty(widget))
            return panel;
    }
    return std::nullopt;
}

std::optional<int> HelpKeyFilter::panelOfHighlightedItem(const QMenu* menu)
{
    if (!menu || !menu->activeAction())
        return std::nullopt;
    return panelProperty(menu->activeAction());
}

void HelpKeyFilter::showHelpForFocus()
{
    // The cast gives null for no popup and for a popup that is not a menu, so both go on to the
    // focus.
    if (const auto panel = panelOfHighlightedItem(qobject_cast<QMenu*>(QApplication::activePopupWidget()))) {
        m_viewer.showPanel(*panel);
        return;
    }
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        focus = QApplication::activeWindow();
    // This test must come before panelOf: the viewer can have a window as its parent, and the walk
    // would go on to that window's panel.
    if (focus && (focus == &m_viewer || m_viewer.isAncestorOf(focus))) {
        m_viewer.showUsingHelp();
        return;
    }
    if (const auto panel = panelOf(focus))
        m_viewer.showPanel(*panel);
    else
        m_viewer.showGeneralHelp();
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // F1 with Shift, Ctrl or another modifier passes on untouched; a plain F1 is used up here.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            showHelpForFocus();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
