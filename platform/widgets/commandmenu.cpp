/*
 * Turns tables of menu items into Qt menus and gives windows their shared shortcuts. build creates
 * the top menu, and addItems fills it, calling itself for each submenu, so every level gets the
 * same handler and the same target window for hints. Highlighting an item sends its status tip to
 * that window, and closing the top menu sends an empty one. A chosen item or shortcut ends in the
 * caller's handler with a command id.
 */
#include "platform/widgets/commandmenu.h"

#include "resources/commands.h"
#include "resources/strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QStatusTipEvent>
#include <QWidget>

namespace CommandMenu {

namespace {

void showHint(QWidget* window, const QString& hint)
{
    // sendEvent delivers before it returns, so the event may live on the stack.
    QStatusTipEvent tip(hint);
    QCoreApplication::sendEvent(window, &tip);
}

/** A pop-up menu is a window of its own, so Qt does not pass its status tips on: hand them to `window`. */
void forwardHints(QMenu* menu, QWidget* window)
{
    // With window as the context object, the connection ends when the window is destroyed.
    QObject::connect(menu, &QMenu::hovered, window, [window](QAction* action) { showHint(window, action->statusTip()); });
}

void addItems(QMenu* menu, const std::vector<CommandMenuItem>& items, const Handler& handler, QWidget* window)
{
    forwardHints(menu, window);
    for (const CommandMenuItem& item : items) {
        // An id of 0 wins over the other members: its text and submenu are not looked at.
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (!item.submenu.empty()) {
            QMenu* sub = menu->addMenu(toQtText(item.text));
            addItems(sub, item.submenu, handler, window);
            // The entry that opens a submenu gets an id, hint and help panel like the others, but
            // no triggered connection, so it never calls handler itself.
            action = sub->menuAction();
        } else {
            action = menu->addAction(toQtText(item.text));
            // The lambda outlives this call, so it copies the id and the handler instead of
            // referring to item, which belongs to the caller's table.
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, menu, [handler, id] { handler(id); });
        }
        action->setData(item.id);
        action->setStatusTip(Strings::hint(item.id));
        action->setProperty(kHelpPanelProperty, item.id);
    }
}

} // namespace

QString toQtText(const QString& text)
{
    QString qt = text;
    // Literal ampersands must be doubled before the tildes are turned, or the new mnemonic marks
    // would be doubled too. "~Cut & Paste" becomes "~Cut && Paste", then "&Cut && Paste".
    qt.replace(QLatin1Char('&'), QLatin1String("&&"));
    qt.replace(QLatin1Char('~'), QLatin1Char('&'));
    return qt;
}

QMenu* build(QWidget* parent, const std::vector<CommandMenuItem>& items, const Handler& handler)
{
    auto* menu = new QMenu(parent);
    // Hints come from the status tips: the menu passes them up to the window's information line.
    menu->setToolTipsVisible(false);
    addItems(menu, items, handler, parent);
    // Clears the last hint, which would otherwise stay in the window after the menu has gone.
    QObject::connect(menu, &QMenu::aboutToHide, parent, [parent] { showHint(parent, QString()); });
    return menu;
}

void addFrameAccelerators(QWidget* window, const Handler& handler)
{
    // Alt+P and Alt+R work in either case: with Shift or Caps Lock the letter comes as a capital.
    const struct {
        QList<QKeySequence> keys;
        int command;
    } accelerators[] = {
        {{QKeySequence(Qt::ALT | Qt::Key_P), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_P)}, Commands::CreatePerformance},
        {{QKeySequence(Qt::ALT | Qt::Key_R), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_R)}, Commands::CreateRoute},
        {{QKeySequence(Qt::Key_Delete)}, Commands::DeletePerformance},
        {{QKeySequence(Qt::Key_F3)}, Commands::Exit},
    };
    for (const auto& accelerator : accelerators) {
        auto* action = new QAction(window);
        action->setShortcuts(accelerator.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setData(accelerator.command);
        const int command = accelerator.command;
        QObject::connect(action, &QAction::triggered, window, [handler, command] { handler(command); });
        // Being the action's parent only settles ownership; the shortcut works once the action is
        // added to the widget.
        window->addAction(action);
    }
}

void setHelpPanel(QWidget* widget, int panel)
{
    widget->setProperty(kHelpPanelProperty, panel);
}

} // namespace CommandMenu
