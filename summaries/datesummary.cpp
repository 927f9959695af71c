#include "summaries/datesummary.h"

#include "platform/widgets/commandmenu.h"
#include "resources/commands.h"
#include "resources/helppanels.h"
#include "resources/strings.h"
#include "shell/windowopener.h"
#include "summaries/datesummarymodel.h"

#include <QMenu>
#include <QTableView>

#include <memory>

namespace {

QString titleFor(const DateKey& key)
{
    return Strings::text(Strings::Summary) + Strings::text(Strings::For) + DateKeys::dateKeyLabel(key);
}

} // namespace

DateSummary::DateSummary(LogStore& store, WindowOpener& opener, const DateKey& node, QWidget* parent)
    : SummaryFrame(store, QLatin1String(kPlacementKey), titleFor(node), HelpPanels::kDateSummary, parent), m_opener(opener), m_key(node),
      m_commands(this, opener, m_key)
{
    m_model = new DateSummaryModel(DateSummaryTable(node), readDistanceUnit(), this);
    // Room for ten characters of distance; "%g" can give more, which widens the column.
    showModel(m_model, {{.column = DateSummaryModel::LabelColumn, .digits = 10},
                        {.column = DateSummaryModel::CountColumn, .digits = 7},
                        {.column = DateSummaryModel::DistanceColumn, .digits = 10},
                        {.column = DateSummaryModel::AverageColumn, .digits = 10}});
    m_menu = CommandMenu::build(this, {{Commands::GraphDistances, QStringLiteral("~Graph"), {}}}, [this](int command) { runCommand(command); });
    connect(view(), &RowListView::rowActivated, this, &DateSummary::openRow);
    resize(480, 320);
    compute([node](const PerformancesFile* file, const RouteTable& routes, std::stop_token stop) -> SummaryWorker::Table {
        return file ? DateSummaryTable::build(*file, routes, node, stop) : DateSummaryTable(node);
    });
    place();
}

DateSummary::~DateSummary() = default;

void DateSummary::takeTable(const SummaryWorker::Table& table)
{
    m_model->setTable(std::get<DateSummaryTable>(table));
}

void DateSummary::contextMenuAt(int, const QPoint& globalPos)
{
    // One menu for the whole list: its command does not depend on a row.
    m_menu->popup(globalPos);
}

void DateSummary::runCommand(int command)
{
    if (command == Commands::GraphDistances) {
        graphRows();
        return;
    }
    m_commands.run(command);
}

void DateSummary::graphRows()
{
    // The graph draws the rows the summary shows; while they are still being added up it adds
    // them up itself, so it is never drawn empty.
    m_opener.openWindow(WindowRequest{
        .kind = WindowRequest::Kind::DistanceGraph,
        .key = m_key,
        .owner = this,
        .dateSummary = isComputing() ? nullptr : std::make_shared<const DateSummaryTable>(m_model->table()),
    });
}

void DateSummary::openRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The node of the row's year or month; a week leads to its month.
    m_opener.openWindow(WindowRequest{
        .kind = WindowRequest::Kind::Performances,
        .key = DateSummaryTable::nodeOf(m_model->rowAt(row).key),
        .owner = this,
    });
}
