/*
 * Runs the main window: menu picks and accelerators go through command(), while tree signals and
 * drops have handlers of their own, and they lead to calls on the log store or to new windows. The
 * store answers a load with signals that clear and rebuild the tree and set the title, so the file
 * commands do not touch the tree themselves. m_currentKey carries a node's date from the opening
 * of its menu to the command picked there. File commands run inside guarded(), which turns a
 * CError into a message, but an error in the constructor's first load goes to the caller.
 */
#include "app/korvaloframe.h"

#include "app/datetreemodel.h"
#include "app/datetreeview.h"
#include "app/framemenus.h"
#include "app/helpviewer.h"
#include "app/preferencesdialog.h"
#include "app/productinformationdialog.h"
#include "app/programicon.h"
#include "app/qtfilechooser.h"
#include "app/windowkinds.h"
#include "data/damagedrecords.h"
#include "data/foreignfileerror.h"
#include "data/yearmonthindex.h"
#include "platform/cerror.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/editdialog.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/windowplacement.h"
#include "resources/commands.h"
#include "resources/helppanels.h"
#include "resources/strings.h"
#include "shell/logcommands.h"
#include "shell/logwindows.h"
#include "shell/windowcommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>

using namespace Commands;

const QString KorvaloFrame::kPlacementKey = QStringLiteral("KorvaloFrame");

KorvaloFrame::KorvaloFrame(const std::optional<QString>& path, std::unique_ptr<FileChooser> chooser, QWidget* parent)
    : QMainWindow(parent), m_chooser(chooser ? std::move(chooser) : std::make_unique<QtFileChooser>()),
      m_windows(new LogWindows(m_log, this))
{
    // Registered before a window can be asked for, because createWindow gives null for a kind the
    // registry lacks.
    registerWindowKinds(m_registry);
    // Every window and dialog of the program takes the application's icon.
    QApplication::setWindowIcon(ProgramIcon::icon());
    CommandMenu::setHelpPanel(this, HelpPanels::kFrameWindow);
    // The viewer is looked up at each call, so one created after this frame is found, and with
    // none the request does nothing.
    EditDialog::setHelpHandler([](int panel) {
        if (HelpViewer* help = HelpViewer::instance())
            help->showPanel(panel);
    });
    resize(420, 520);
    createTree();
    createMenus();
    CommandMenu::addFrameAccelerators(this, [this](int id) { command(id); });
    // The order matters here: the connections need the model from createTree, and the first load
    // needs the connections, since the tree and the title are filled from the loaded signal.
    connectLog();
    // A load that throws leaves the constructor here, before show(), so no window comes up.
    loadStartingLog(path);
    createInformationLine();
    WindowPlacement::restore(this, kPlacementKey);
    show();
    activateWindow();
}

KorvaloFrame::~KorvaloFrame()
{
    // The nodes close their windows while the log those windows show is still here.
    m_model->clear();
    // The other log windows must go now too: Qt deletes child objects only in the base class
    // destructor, when the member m_log is already gone.
    m_windows->deleteAll();
}

void KorvaloFrame::createTree()
{
    m_model = new DateTreeModel(this);
    m_tree = new DateTreeView(this);
    m_tree->setModel(m_model);
    setCentralWidget(m_tree);
    m_tree->setFocus();
    connect(m_tree, &DateTreeView::activated, this, [this](const QModelIndex& index) {
        if (TreeObject* node = m_model->node(index))
            openNode(*node);
    });
    connect(m_tree, &DateTreeView::nodeMenuRequested, this, &KorvaloFrame::showNodeMenu);
    connect(m_tree, &DateTreeView::backgroundMenuRequested, this, &KorvaloFrame::showBackgroundMenu);
    connect(m_tree, &DateTreeView::logDropped, this, &KorvaloFrame::dropLog);
    connect(m_tree, &DateTreeView::activitiesDropped, this, &KorvaloFrame::previewActivities);
}

void KorvaloFrame::createMenus()
{
    // Both menus and the accelerators share command(), so an id does the same thing from each of
    // them.
    const auto run = [this](int id) { command(id); };
    m_itemMenu = CommandMenu::build(this, FrameMenus::itemMenu(), run);
    m_backgroundMenu = CommandMenu::build(this, FrameMenus::backgroundMenu(), run);
    LogCommands::attach(this, m_backgroundMenu, m_log);
}

void KorvaloFrame::createInformationLine()
{
    // Status tips of highlighted menu items cover this text while they are shown.
    m_informationLine = new QLabel(Strings::text(Strings::ClickRightMouseButton), this);
    m_informationLine->setTextFormat(Qt::PlainText);
    // A widget added with addWidget gives way to temporary messages; one added with
    // addPermanentWidget would stay beside them. The stretch of 1 lets the label fill the line.
    statusBar()->addWidget(m_informationLine, 1);
}

void KorvaloFrame::connectLog()
{
    // Clearing the model before the load closes the nodes' windows, as in the destructor, so none
    // goes on showing the log being replaced.
    connect(&m_log, &LogStore::aboutToLoad, m_model, &DateTreeModel::clear);
    connect(&m_log, &LogStore::loaded, this, [this] {
        buildTree();
        updateTitle();
        // A count of zero is not reported. The count is copied into the queued call, which runs
        // later from the event loop and is dropped if the frame has been destroyed by then.
        if (const std::uint32_t damaged = m_log.yearMonths().damagedRecords()) {
            // Told once the window has come up over the log, not from inside the load.
            QMetaObject::invokeMethod(this, [this, damaged] { tellOfDamagedRecords(damaged); }, Qt::QueuedConnection);
        }
    });
    connect(&m_log, &LogStore::performanceDated, m_model, &DateTreeModel::ensureNodes);
}

void KorvaloFrame::loadStartingLog(const std::optional<QString>& path)
{
    if (path) {
        m_log.loadNamed(*path);
        return;
    }
    m_log.loadRoutes();
    m_log.loadUntitled();
}

// An id is offered to the log commands first, then to the window commands, and only what both
// leave reaches the switch.
void KorvaloFrame::command(int id)
{
    // These are in the background menu only, so an export writes the whole log.
    if (LogCommands::run(id, this, m_log, DateKeys::kAllYears))
        return;
    // The key is that of the node whose menu was opened last, not of the tree's current node;
    // before the first node menu it is kAllYears.
    if (const std::optional<WindowRequest> request = WindowCommands::requestFor(id, m_currentKey, std::nullopt, this)) {
        openWindow(*request);
        return;
    }
    switch (id) {
    case HelpIndex:
    case GeneralHelp:
    case UsingHelp:
    case KeysHelp:
        showHelp(id);
        break;
    case ProductInformation:
        showProductInformation();
        break;
    case Settings:
        showPreferences();
        break;
    case New:
        newLog();
        break;
    case Open:
        openLog();
        break;
    case SaveAs:
        saveLogAs();
        break;
    case ImportActivities:
        importActivities();
        break;
    case Exit:
        close();
        break;
    default:
        // Delete belongs to the performances window; here it, like any other id, does nothing.
        break;
    }
}

void KorvaloFrame::openWindow(const WindowRequest& request)
{
    // A node's performances window is unique: the node remembers it.
    if (request.kind == WindowRequest::Kind::Performances) {
        openPerformancesForKey(request.key);
        return;
    }
    createWindow(request);
}

// Null means that the kind is not registered or that its maker gave no window. A real window is
// handed to m_windows with the lifetime its registry entry names.
QWidget* KorvaloFrame::createWindow(const WindowRequest& request)
{
    const WindowRegistry::Entry* entry = m_registry.find(request.kind);
    if (!entry)
        return nullptr; // a kind whose window does not exist yet
    QWidget* window = entry->create(WindowContext{.log = m_log, .opener = *this, .mainWindow = this}, request);
    if (window)
        m_windows->adopt(window, entry->lifetime);
    return window;
}

void KorvaloFrame::openNode(TreeObject& node)
{
    if (node.hasOpenWindow()) {
        WindowPlacement::bringToFront(node.performancesWindow());
        return;
    }
    // This calls createWindow and not openWindow, which would send a Performances request back
    // here through openPerformancesForKey without end. Storing the window in the node is what lets
    // the next call bring it forward.
    node.setPerformancesWindow(createWindow(WindowRequest{.kind = WindowRequest::Kind::Performances, .key = node.key(), .owner = this}));
}

void KorvaloFrame::openPerformancesForKey(const DateKey& key)
{
    if (TreeObject* node = m_model->findNode(key))
        openNode(*node);
}

// A ForeignFileError has its own clause so that its text is shown even when `failureText` is
// given. Exceptions other than these two types pass through to the caller.
bool KorvaloFrame::guarded(const std::function<void()>& action, const QString& failureText)
{
    try {
        action();
        return true;
    } catch (const ForeignFileError& error) {
        // The one refusal that names its reason: the log that was open stays open.
        Messages::whoa(this, error.text());
    } catch (const CError& error) {
        Messages::whoa(this, failureText.isEmpty() ? error.text() : failureText);
    }
    return false;
}

void KorvaloFrame::tellOfDamagedRecords(std::uint32_t damaged)
{
    Messages::whoa(this, damagedRecordsText(damaged));
}

void KorvaloFrame::newLog()
{
    // The question comes before the store is touched, so a refusal leaves the open log as it is.
    if (mayLetGoOfUntitled())
        guarded([this] { m_log.newUntitled(); });
}

void KorvaloFrame::openLog()
{
    const std::optional<QString> path = m_chooser->chooseLogToOpen(this);
    if (!path)
        return;
    openInPlace(*path);
}

// Cancelling and failing both give false, which mayLetGoOfUntitled takes as a reason to stop: the
// log is not let go before its copy exists.
bool KorvaloFrame::saveLogAs()
{
    const std::optional<QString> target = m_chooser->chooseSaveAsTarget(this);
    if (!target)
        return false;
    return guarded([this, &target] { m_log.saveAs(*target); }, Strings::text(Strings::CouldNotSave));
}

void KorvaloFrame::dropLog(const QString& path)
{
    // A dropped log is taken like one chosen with Open: a log that cannot be opened is reported
    // and the program goes on with the log it has.
    openInPlace(path);
}

void KorvaloFrame::importActivities()
{
    if (const std::optional<QStringList> paths = m_chooser->chooseActivities(this))
        previewActivities(*paths);
}

// The menu command and a drop on the tree meet here, so both lead to the same preview window.
void KorvaloFrame::previewActivities(const QStringList& paths)
{
    openWindow(WindowRequest{.kind = WindowRequest::Kind::ActivityImport, .owner = this, .paths = paths});
}

// With unsaved workouts the order is check, ask, open. For a path that cannot be opened the user
// sees the failure message and no question, and the untitled log stays.
void KorvaloFrame::openInPlace(const QString& path)
{
    const QString failure = Strings::text(Strings::CouldNotOpen);
    if (holdsUnsavedWorkouts()) {
        // Nobody is asked about a log that then cannot be opened. Without a question the open
        // itself checks, before it lets the open log go.
        if (!guarded([this, &path] { m_log.checkOpenable(path); }, failure) || !mayLetGoOfUntitled())
            return;
    }
    // The open is guarded even after the check, as the file can change while the question is on
    // screen. After Save as... it is the saved copy that gets replaced here.
    guarded([this, &path] { m_log.openExisting(path); }, failure);
}

bool KorvaloFrame::holdsUnsavedWorkouts() const
{
    const std::shared_ptr<const PerformancesFile> file = m_log.performances();
    // A log with a name, or no performances file at all, gives false without a look at the
    // records.
    if (!m_log.isUntitled() || !file)
        return false;
    try {
        return file->hasLiveRecord();
    } catch (const CError&) {
        return true; // a log that cannot be read through is not thrown away unasked
    }
}

// Yes goes on and gives the workouts up, No stops the command, and Save as... goes on only when
// the copy was made. An untitled log without live records is let go without a question.
bool KorvaloFrame::mayLetGoOfUntitled()
{
    if (!holdsUnsavedWorkouts())
        return true;
    switch (Messages::askWhoaOrSaveAs(this, Strings::text(Strings::UntitledNotSaved))) {
    case Messages::Answer::Yes:
        return true;
    case Messages::Answer::SaveAs:
        return saveLogAs();
    case Messages::Answer::No:
        break;
    }
    return false;
}

void KorvaloFrame::showPreferences()
{
    // The dialog gets the log so that a new unit goes through the store and reaches the open
    // windows.
    PreferencesDialog dialog(this, &m_log);
    dialog.exec();
}

void KorvaloFrame::showProductInformation()
{
    ProductInformationDialog dialog(this);
    dialog.exec();
}

void KorvaloFrame::showHelp(int id)
{
    HelpViewer* help = HelpViewer::instance();
    // Without a viewer the help commands do nothing.
    if (!help)
        return;
    switch (id) {
    case HelpIndex:
        help->showIndex();
        break;
    case GeneralHelp:
        help->showGeneralHelp();
        break;
    case UsingHelp:
        help->showUsingHelp();
        break;
    case KeysHelp:
        // The keys help is a numbered panel, unlike the three named anchors above, so showPanel's
        // fallback to the index applies to it.
        help->showPanel(HelpPanels::kKeys);
        break;
    default:
        break;
    }
}

void KorvaloFrame::buildTree()
{
    m_model->build(m_log.yearMonths());
    // The view shows new nodes collapsed, so the root is opened after each build to bring its
    // children into sight.
    m_tree->expand(m_model->indexOf(m_model->root()));
}

// A log at /logs/run that is read-only gives the program name followed by " - /logs/run
// (read-only)"; an untitled log shows the Untitled text in place of a path.
void KorvaloFrame::updateTitle()
{
    const QString shown = m_log.isUntitled() ? Strings::text(Strings::Untitled) : m_log.path();
    const QString readOnly = m_log.isReadOnly() ? QStringLiteral(" (read-only)") : QString();
    setWindowTitle(Strings::text(Strings::ProgramName) + QStringLiteral(" - ") + shown + readOnly);
}

void KorvaloFrame::showNodeMenu(const QModelIndex& index, const QPoint& globalPos)
{
    const TreeObject* node = m_model->node(index);
    if (!node)
        return;
    // The key is stored before the menu opens, because popup() returns at once and the chosen
    // command arrives later. An index without a node opens no menu and leaves the old key.
    m_currentKey = node->key();
    m_itemMenu->popup(globalPos);
}

void KorvaloFrame::showBackgroundMenu(const QPoint& globalPos)
{
    m_backgroundMenu->popup(globalPos);
}

void KorvaloFrame::closeEvent(QCloseEvent* event)
{
    if (m_log.isUntitled() && !Messages::askWhoa(this, Strings::text(Strings::UntitledNotSaved))) {
        // Ignoring the event keeps the window open and the program running, with the log
        // untouched.
        event->ignore();
        return;
    }
    // A failure here is shown to the user but does not stop the closing.
    guarded([this] { m_log.closeDiscardingUntitled(); });
    WindowPlacement::save(this, kPlacementKey);
    event->accept();
    // Quitting asks every window to close, and a performances window still filling would refuse
    // until its loader has stopped: the log's windows go first.
    m_windows->deleteAll();
    // The quit is queued so that this close event is finished first.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}
