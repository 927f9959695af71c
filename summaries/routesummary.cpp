/*
 * Lists how each route went in a period and runs commands on the route of a chosen row. The
 * constructor lists an empty table, starts the build and shows the window; takeTable fills the
 * model later. A right-click keeps its row in m_menuRow, and runCommand turns that row into a
 * route number when a menu item is picked.
 */
#include "summaries/routesummary.h"

#include "data/logstore.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/messages.h"
#include "resources/commands.h"
#include "resources/helppanels.h"
#include "resources/strings.h"
#include "shell/windowopener.h"
#include "summaries/routesummarymodel.h"

#include <QMenu>
#include <QTableView>

namespace {

const QString kRouteGone = QStringLiteral("This route has been deleted.");

QString titleFor(const DateKey& key)
{
    return QStringLiteral("Route summary") + Strings::text(Strings::For) + DateKeys::dateKeyLabel(key);
}

} // namespace

RouteSummary::RouteSummary(LogStore& store, WindowOpener& opener, const DateKey& key, QWidget* parent)
    : SummaryFrame(store, QLatin1String(kPlacementKey), titleFor(key), HelpPanels::kRouteSummary, parent), m_store(store), m_key(key),
      m_commands(this, opener, m_key)
{
    m_model = new RouteSummaryModel(RouteSummaryTable(key), readDistanceUnit(), this);
    view()->setShowGrid(true);
    // The description column is given no room here, so fitColumns, which visits the listed
    // columns, leaves its width alone.
    showModel(m_model, {{.column = RouteSummaryModel::BestColumn, .digits = 8},
                        {.column = RouteSummaryModel::AverageColumn, .digits = 8},
                        {.column = RouteSummaryModel::WorstColumn, .digits = 8},
                        {.column = RouteSummaryModel::CountColumn, .digits = 6},
                        {.column = RouteSummaryModel::DistanceColumn, .digits = 9},
                        {.column = RouteSummaryModel::RouteColumn, .digits = 12}});
    m_rowMenu = CommandMenu::build(this,
                                   {{Commands::OpenRoute, QStringLiteral("~Open..."), {}},
                                    {Commands::GraphRouteTimes, QStringLiteral("Graph ~Times"), {}}},
                                   [this](int command) { runCommand(command); });
    resize(640, 320);
    // This runs on the worker thread, so it captures a copy of the key and not the window. With no
    // log open, file is null and the table for the key stays without rows from the log.
    compute([key](const PerformancesFile* file, const RouteTable& routes, std::stop_token stop) -> SummaryWorker::Table {
        return file ? RouteSummaryTable::build(*file, routes, key, stop) : RouteSummaryTable(key);
    });
    place();
}

RouteSummary::~RouteSummary() = default;

void RouteSummary::takeTable(const SummaryWorker::Table& table)
{
    // std::get throws if the variant holds the other kind of table; the build given to compute
    // returns a RouteSummaryTable on both paths.
    m_model->setTable(std::get<RouteSummaryTable>(table));
}

void RouteSummary::contextMenuAt(int row, const QPoint& globalPos)
{
    // Rows have a menu; the space around them has none.
    if (row < 0)
        return;
    // The menu's callback carries a command but no row, so the row is kept before the menu opens.
    m_menuRow = row;
    m_rowMenu->popup(globalPos);
}

void RouteSummary::runCommand(int command)
{
    // Without a row there is no route to act on.
    if (!m_menuRow)
        return;
    const RSummary& row = m_model->rowAt(*m_menuRow);
    // The route may have been deleted since the summary was made: its number is looked up again.
    if (!m_store.findRouteByNumber(row.routeNumber)) {
        Messages::whoa(this, kRouteGone);
        return;
    }
    m_commands.run(command, row.routeNumber);
}
