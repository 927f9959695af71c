/*
 * Shows the routes in a sorted list and keeps it in step with the store. Data flows one way: the
 * store's signals reach the take... methods, which pass the routes to the model, and a command
 * chosen in the window goes to the store or the window opener without touching the model. Added
 * routes wait in m_added until their batch is done, so the model can sort a first load in one go.
 * Closing saves the placement and cuts the store's signals, since the object lives on for a while
 * after it.
 */
#include "routes/routesframe.h"

#include "data/datekey.h"
#include "data/logstore.h"
#include "platform/cerror.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/windowplacement.h"
#include "resources/commands.h"
#include "resources/helppanels.h"
#include "resources/strings.h"
#include "routes/routesmodel.h"
#include "shell/logcommands.h"
#include "shell/windowopener.h"

#include <QCloseEvent>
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
    : QMainWindow(parent), m_store(store), m_opener(opener), m_commands(this, opener, DateKeys::kAllYears, &store)
{
    // The window deletes itself after closing, so it must be created with new; a holder needs a
    // guarded pointer, and isClosed() for the time between closing and deletion.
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

    // The order matters: filling makes the store announce its routes through the signals connected
    // here, so a fill before this would leave the list empty.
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
    m_view = new RowListView(this, QAbstractItemView::SingleSelection);
    m_view->setAccessibleName(QStringLiteral("Routes"));
    m_view->setModel(m_model);
    // Widths follow the font: with digits 7 pixels wide, the distance column gets 70 pixels.
    const int digit = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    m_view->setColumnWidth(RoutesModel::NameColumn, m_view->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMM")));
    m_view->setColumnWidth(RoutesModel::DistanceColumn, digit * 10);
    m_view->setColumnWidth(RoutesModel::RatingColumn, m_view->fontMetrics().horizontalAdvance(QStringLiteral("Rating")) + digit * 3);
    setCentralWidget(m_view);
    connect(m_view, &RowListView::rowMenuRequested, this, &RoutesFrame::showMenuFor);
    connect(m_view, &RowListView::rowActivated, this, [this](int row) { openRouteForm(m_model->rowAt(row).number); });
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
    // Only room is reserved here; the routes themselves arrive through takeAddedRoute().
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
    // m_added is emptied before the model changes, so a route announced during the update starts a
    // new batch and none is listed twice.
    std::vector<Route> added = std::exchange(m_added, {});
    m_model->addRoutes(added);
}

void RoutesFrame::takeChangedRoute(const Route& route)
{
    // A route can be added and changed within one batch. Listing the waiting ones first gives it a
    // row; otherwise the model would ignore the change and later list the outdated copy.
    listAddedRoutes();
    m_model->changeRoute(route);
}

void RoutesFrame::takeRemovedRoute(quint16 number)
{
    // Without this, a route removed while still waiting would have no row to remove, and the end
    // of the batch would then list a route that is gone.
    listAddedRoutes();
    m_model->removeRoute(number);
}

void RoutesFrame::showMenuFor(int row, const QPoint& globalPos)
{
    // Empty space has no menu.
    if (row < 0) {
        m_menuRoute.reset();
        return;
    }
    // The number is kept because row positions shift when routes come or go. popup() returns at
    // once, so the choice arrives later, in runCommand().
    m_menuRoute = m_model->rowAt(row).number;
    m_rowMenu->popup(globalPos);
}

void RoutesFrame::runCommand(int command)
{
    // The row may have gone while its menu was up; then the command does nothing.
    if (!m_menuRoute || !m_model->findRoute(*m_menuRoute))
        return;
    const quint16 number = *m_menuRoute;
    // Open, Graph Times and Create Performance ask for their windows on the row's route; the
    // route graph covers all years, the performance form starts with the route chosen.
    if (m_commands.run(command, number))
        return;
    if (command == DeleteRoute)
        deleteRoute(number);
}

void RoutesFrame::openRouteForm(quint16 number)
{
    // The form is created with the main window as its parent, so it stays open when this list
    // closes.
    m_opener.openWindow(WindowRequest{
        .kind = WindowRequest::Kind::RouteDialog,
        .key = DateKeys::kAllYears,
        .route = number,
        .owner = this,
    });
}

void RoutesFrame::deleteRoute(quint16 number)
{
    // Of the results, only InUse is told to the user; any other passes without a message.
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
        // Deletion comes later than closing, and until then a store signal would still change the
        // list or, on a reload, call close() again.
        disconnect(&m_store, nullptr, this, nullptr);
    }
    event->accept();
}
