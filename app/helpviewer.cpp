/*
 * Shows one HTML help file in a text browser, where a panel is an anchor in the file. Requests by
 * name or number end in showAnchor, which loads the file on first use, moves the browser to the
 * anchor and brings the window up. On the way up the window is moved over a modal dialog that is
 * open, and it goes back to its owner when that dialog hides. The constructor installs a key
 * filter on the application, so the QApplication must exist before the viewer.
 */
#include "app/helpviewer.h"

#include "app/helpkeyfilter.h"
#include "platform/widgets/windowplacement.h"
#include "resources/helppanels.h"
#include "resources/strings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kPlacementKey = QStringLiteral("KorvaloHelp");
const QString kIndex = QStringLiteral("index");
const QString kGeneral = QStringLiteral("general");
const QString kUsing = QStringLiteral("using");
} // namespace

// The QPointer becomes null by itself when the viewer is destroyed, so callers of instance() must
// be ready for null.
QPointer<HelpViewer> HelpViewer::s_instance;

HelpViewer::HelpViewer(const QString& helpFile, QWidget* owner)
    : QWidget(owner, Qt::Window), m_owner(owner), m_helpFile(helpFile), m_browser(new QTextBrowser(this))
{
    setWindowTitle(Strings::text(Strings::ProgramName) + QStringLiteral(" Help"));
    resize(640, 600);
    m_browser->setOpenExternalLinks(true);
    m_browser->setAccessibleName(tr("Help text"));

    auto* index = new QPushButton(tr("&Index"), this);
    auto* back = new QPushButton(tr("&Back"), this);
    auto* forward = new QPushButton(tr("&Forward"), this);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(index, &QPushButton::clicked, this, &HelpViewer::showIndex);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(index);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    m_keyFilter = new HelpKeyFilter(*this, this);
    // A filter on the application object sees the key events of all its windows, so F1 works
    // wherever the focus is.
    qApp->installEventFilter(m_keyFilter);
    s_instance = this;
}

HelpViewer::~HelpViewer()
{
    // The filter is a child object and is deleted only in the base class destructor; taking it off
    // first keeps key events from reaching it while the viewer is half destroyed.
    qApp->removeEventFilter(m_keyFilter);
}

HelpViewer* HelpViewer::instance()
{
    return s_instance;
}

void HelpViewer::showIndex()
{
    showAnchor(kIndex);
}

void HelpViewer::showGeneralHelp()
{
    showAnchor(kGeneral);
}

void HelpViewer::showUsingHelp()
{
    showAnchor(kUsing);
}

void HelpViewer::showPanel(int panel)
{
    // The anchors are known only after the load; before it, hasAnchor would say no to any number.
    loadHelpFile();
    const QString anchor = QString::number(panel);
    // Panel 2001 is looked up as the anchor "2001". When the file lacks it, the main window's
    // number falls back to the general help and another number to the index.
    if (hasAnchor(anchor))
        showAnchor(anchor);
    else if (panel == HelpPanels::kFrameWindow)
        showAnchor(kGeneral);
    else
        showAnchor(kIndex);
}

QString HelpViewer::currentAnchor() const
{
    return m_browser->source().fragment();
}

bool HelpViewer::hasAnchor(const QString& anchor) const
{
    return m_anchors.contains(anchor);
}

void HelpViewer::showAnchor(const QString& anchor)
{
    loadHelpFile();
    // When the file could not be read, the browser keeps the message loadHelpFile put there, and
    // the window still comes up to show it.
    if (m_loaded) {
        QUrl url = QUrl::fromLocalFile(m_helpFile);
        url.setFragment(anchor);
        m_browser->setSource(url, QTextDocument::HtmlResource);
    }
    bringToFront();
}

void HelpViewer::loadHelpFile()
{
    if (m_loaded)
        return;
    const QFileInfo file(m_helpFile);
    // This way out leaves m_loaded false, so the next request tries the file again.
    if (!file.isFile() || !file.isReadable()) {
        m_browser->setPlainText(tr("The help file %1 could not be read.").arg(QDir::toNativeSeparators(m_helpFile)));
        return;
    }
    m_browser->setSource(QUrl::fromLocalFile(m_helpFile), QTextDocument::HtmlResource);
    m_browser->clearHistory();
    m_loaded = true;
    collectAnchors();
}

// Anchor names are kept in the character formats of the text, so the walk goes through the
// fragments of each block. A name that spans several fragments is stored once, as the set drops
// duplicates.
void HelpViewer::collectAnchors()
{
    m_anchors.clear();
    const QTextDocument* document = m_browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            for (const QString& name : fragment.fragment().charFormat().anchorNames())
                m_anchors.insert(name);
        }
    }
}

// `ending` is a dialog that is just hiding and may still be reported as the active modal widget;
// it is passed over, and the owner becomes the holder.
void HelpViewer::followModalDialog(const QWidget* ending)
{
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QWidget* holder = modal && modal != ending ? modal : m_owner.data();
    if (parentWidget() == holder)
        return;
    // A window outside a modal dialog takes no input until the dialog ends, so the help goes
    // over the dialog while it is open and back to its owner when the dialog goes away.
    if (QWidget* previous = parentWidget(); previous && previous != m_owner)
        previous->removeEventFilter(this);
    // Qt hides a widget when its parent changes, so the position and visibility are read before
    // setParent and put back after it.
    const QRect where = geometry();
    const bool wasShown = isVisible();
    setParent(holder, Qt::Window);
    setGeometry(where);
    if (wasShown)
        show();
    // Only a dialog is watched, to learn when it hides; the owner needs no filter.
    if (holder != m_owner)
        holder->installEventFilter(this);
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event)
{
    // The viewer must leave the dialog when it hides, since a parent deletes its child widgets
    // with it.
    if (watched == parentWidget() && parentWidget() != m_owner && event->type() == QEvent::Hide)
        followModalDialog(parentWidget());
    return QWidget::eventFilter(watched, event);
}

void HelpViewer::bringToFront()
{
    followModalDialog();
    // The stored placement is applied once for each viewer, so later requests leave the window
    // where the user has moved it.
    if (!m_placed) {
        WindowPlacement::restore(this, kPlacementKey);
        m_placed = true;
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HelpViewer::closeEvent(QCloseEvent* event)
{
    // The placement is saved while the window still has its final geometry. Accepting the event
    // hides the window, and a later request can show it again.
    WindowPlacement::save(this, kPlacementKey);
    event->accept();
}
