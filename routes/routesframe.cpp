#include "routes/routesframe.h"

#include "data/datekey.h"
#include "data/logstore.h"
#include "platform/cerror.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/windowplacement.h"
#include "resources/commands.h"
#include "resources/helppanels.h"
#include "resources/strings.h"
#include "routes/routesmodel.h"
#include "shell/logcommands.h"
#include "shell/windowcommands.h"
#include "shell/windowopener.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>

using namespace Commands;

namespace {

const QString kLoadingTitle = QStringLiteral("Loading routes...");
const QString kTitle = QStringLiteral("Routes");
const QString kRouteInUse = QStringLiteral("Cannot delete this route because there are some performances for it.");

std::vector<CommandMenuItem> rowMenuItems()
{
    return {
        {OpenRoute, QStringLiteral("~Open..."), {}},
        {DeleteRoute, QStringLiteral("~Delete"), {}},
        {GraphRouteTimes, QStringLiteral("Graph ~Times"), {}},
        {CreateAnother, QStringLiteral("Create Performance..."), {}},
    };
}

} // namespace

RoutesFrame::RoutesFrame(LogStore& store, WindowOpener& opener, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_opener(opener)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kLoadingTitle);
    CommandMenu::setHelpPanel(this, HelpPanels::kFrameWindow);

    buildView();
    buildStatusLine();
    m_rowMenu = CommandMenu::build(this, rowMenuItems(), [this](int command) { runCommand(command); });
    // Ctrl+Z brings back a route deleted here, as it does in the other windows of the log.
    LogCommands::attach(this, m_rowMenu, m_store);

    resize(560, 380);
    WindowPlacement::restore(this, QLatin1String(kPlacementKey));

    follow();
    fill();
}

RoutesFrame::~RoutesFrame()
{
    // Destroyed by the program at its end, without being closed first: keep where it was.
    if (!m_closed && isVisible())
        WindowPlacement::save(this, QLatin1String(kPlacementKey));
}

void RoutesFrame::buildView()
{
    m_model = new RoutesModel(this);
    m_view = ListView::create(this, QAbstractItemView::SingleSelection);
    m_view->setAccessibleName(QStringLiteral("Routes"));
    m_view->setModel(m_model);
    const int digit = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    m_view->setColumnWidth(RoutesModel::NameColumn, m_view->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMM")));
    m_view->setColumnWidth(RoutesModel::DistanceColumn, digit * 10);
    m_view->setColumnWidth(RoutesModel::RatingColumn, m_view->fontMetrics().horizontalAdvance(QStringLiteral("Rating")) + digit * 3);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    setCentralWidget(m_view);
    // The Menu key and Shift+F10 open the menu of the current row, placed at it.
    auto* menuKeys = new QAction(m_view);
    menuKeys->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    menuKeys->setShortcutContext(Qt::WidgetShortcut);
    connect(menuKeys, &QAction::triggered, this, [this] { showMenuAt(QPoint(), true); });
    m_view->addAction(menuKeys);
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openRouteForm(m_model->rowAt(index.row()).number);
    });
}

void RoutesFrame::buildStatusLine()
{
    auto* defaultText = new QLabel(Strings::text(Strings::ClickRightMouseButton), this);
    defaultText->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(defaultText, 1);
}

void RoutesFrame::follow()
{
    connect(&m_store, &LogStore::routeAdded, this, &RoutesFrame::takeAddedRoute);
    connect(&m_store, &LogStore::routesBatchDone, this, &RoutesFrame::listAddedRoutes);
    connect(&m_store, &LogStore::routeChanged, this, &RoutesFrame::takeChangedRoute);
    connect(&m_store, &LogStore::routeRemoved, this, &RoutesFrame::takeRemovedRoute);
    // Rows of one directory's routes must never be taken for another's.
    connect(&m_store, &LogStore::routesReloaded, this, &RoutesFrame::close);
}

void RoutesFrame::fill()
{
    setWindowTitle(kLoadingTitle);
    m_added.reserve(m_store.routes().size());
    m_store.sendAllRoutes();
    setWindowTitle(kTitle);
}

void RoutesFrame::takeAddedRoute(const Route& route)
{
    m_added.push_back(route);
}

void RoutesFrame::listAddedRoutes()
{
    std::vector<Route> added = std::exchange(m_added, {});
    m_model->addRoutes(added);
}

void RoutesFrame::takeChangedRoute(const Route& route)
{
    listAddedRoutes();
    m_model->changeRoute(route);
}

void RoutesFrame::takeRemovedRoute(quint16 number)
{
    listAddedRoutes();
    m_model->removeRoute(number);
}

bool RoutesFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse opens a menu on the viewport, the keyboard's menu key on the view itself.
    if ((watched == m_view->viewport() || watched == m_view) && event->type() == QEvent::ContextMenu) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // A click on the headings reaches the view in the view's coordinates.
        const QPoint viewportPos = watched == m_view ? m_view->viewport()->mapFrom(m_view, menuEvent->pos()) : menuEvent->pos();
        showMenuAt(viewportPos, menuEvent->reason() == QContextMenuEvent::Keyboard);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void RoutesFrame::showMenuAt(const QPoint& viewportPos, bool fromKeyboard)
{
    QModelIndex index = m_view->indexAt(viewportPos);
    QPoint where = viewportPos;
    if (fromKeyboard) {
        index = m_view->currentIndex();
        if (index.isValid())
            where = m_view->visualRect(index).center();
    }
    // Empty space has no menu.
    if (!index.isValid()) {
        m_menuRoute.reset();
        return;
    }
    m_menuRoute = m_model->rowAt(index.row()).number;
    m_rowMenu->popup(m_view->viewport()->mapToGlobal(where));
}

void RoutesFrame::runCommand(int command)
{
    // The row may have gone while its menu was up; then the command does nothing.
    if (!m_menuRoute || !m_model->findRoute(*m_menuRoute))
        return;
    const quint16 number = *m_menuRoute;
    switch (command) {
    case OpenRoute:
        openRouteForm(number);
        return;
    case DeleteRoute:
        deleteRoute(number);
        return;
    case GraphRouteTimes:
    case CreateAnother:
        // The route graph covers all years; the performance form starts with the route chosen.
        if (const std::optional<WindowRequest> request = WindowCommands::requestFor(command, DateKeys::kAllYears, number, this))
            m_opener.openWindow(*request);
        return;
    default:
        return;
    }
}

void RoutesFrame::openRouteForm(quint16 number)
{
    m_opener.openWindow(WindowRequest{
        .kind = WindowRequest::Kind::RouteDialog,
        .key = DateKeys::kAllYears,
        .route = number,
        .owner = this,
    });
}

void RoutesFrame::deleteRoute(quint16 number)
{
    try {
        // The row goes when the store says the route has left the table.
        if (m_store.deleteRoute(number) == LogStore::RouteDeletion::InUse)
            Messages::whoa(this, kRouteInUse);
    } catch (const CError& error) {
        Messages::whoa(this, error.text());
    }
}

void RoutesFrame::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        WindowPlacement::save(this, QLatin1String(kPlacementKey));
        disconnect(&m_store, nullptr, this, nullptr);
    }
    event->accept();
}
