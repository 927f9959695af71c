#include "data/datesummarytable.h"

#include "data/formats.h"
#include "data/performancesfile.h"
#include "data/routetable.h"
#include "platform/text.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

constexpr std::size_t kRouteNumbers = std::size_t{std::numeric_limits<quint16>::max()} + 1;

/** The distance of every route by number, taken once so the pass over the log needs no lock. */
class RouteDistances final {
public:
    explicit RouteDistances(const RouteTable& routes) : m_distance(kRouteNumbers, 0.0f), m_known(kRouteNumbers, false)
    {
        for (const Route& route : routes.all()) {
            m_distance[route.number] = route.distance;
            m_known[route.number] = true;
        }
    }

    bool known(quint16 number) const { return m_known[number]; }
    float distance(quint16 number) const { return m_distance[number]; }

private:
    std::vector<float> m_distance;
    std::vector<bool> m_known;
};

SummaryKey keyOf(SummaryGrouping grouping, const Date& date)
{
    switch (grouping) {
    case SummaryGrouping::ByYear:
        return SummaryKey{.week = 0, .month = 0, .year = date.year};
    case SummaryGrouping::ByMonth:
        return SummaryKey{.week = 0, .month = date.month, .year = date.year};
    case SummaryGrouping::ByWeek:
        break;
    }
    return SummaryKey{.week = DateSummaryTable::weekOfMonth(date.day), .month = date.month, .year = date.year};
}

/**
 * Where a key's row is looked up during the pass: by year for all years; within one year by
 * month, within one month by week, since the node fixes the rest of the key.
 */
std::size_t slotOf(SummaryGrouping grouping, const SummaryKey& key)
{
    switch (grouping) {
    case SummaryGrouping::ByYear:
        return key.year;
    case SummaryGrouping::ByMonth:
        return key.month;
    case SummaryGrouping::ByWeek:
        break;
    }
    return key.week;
}

std::size_t slotCount(SummaryGrouping grouping)
{
    return grouping == SummaryGrouping::ByYear ? std::size_t{std::numeric_limits<quint16>::max()} + 1
                                               : std::size_t{std::numeric_limits<quint8>::max()} + 1;
}

QString labelOf(SummaryGrouping grouping, const SummaryKey& key)
{
    switch (grouping) {
    case SummaryGrouping::ByYear:
        return QString::number(key.year);
    case SummaryGrouping::ByMonth:
        return Text::monthName(key.month);
    case SummaryGrouping::ByWeek:
        break;
    }
    return QString::number(key.week);
}

void finish(Summary& row)
{
    if (row.count == 0)
        return;
    row.totalText = Formats::distanceText(row.total);
    row.averageText = Formats::numberText(static_cast<double>(row.total) / row.count);
}

bool keyLess(const SummaryKey& a, const SummaryKey& b)
{
    return std::tie(a.year, a.month, a.week) < std::tie(b.year, b.month, b.week);
}

} // namespace

DateSummaryTable::DateSummaryTable(const DateKey& node) : m_node(node), m_grouping(groupingOf(node)) {}

DateSummaryTable DateSummaryTable::build(const PerformancesFile& file, const RouteTable& routes, const DateKey& node,
                                         std::stop_token stop)
{
    DateSummaryTable table(node);
    const SummaryGrouping grouping = table.m_grouping;
    const RouteDistances distances(routes);
    std::vector<int> rowAt(slotCount(grouping), -1);
    std::vector<Summary>& rows = table.m_rows;

    file.forEachLive(0, file.count(), [&](std::uint32_t index, const Performance& performance) {
        if ((index & 1023U) == 0 && stop.stop_requested())
            return false;
        if (!DateKeys::matchesDateKey(node, performance.date))
            return true;
        const SummaryKey key = keyOf(grouping, performance.date);
        int& row = rowAt[slotOf(grouping, key)];
        if (row < 0) {
            row = static_cast<int>(rows.size());
            rows.push_back(Summary{.label = labelOf(grouping, key), .key = key});
        }
        // A performance whose route is missing is not counted, but its period keeps its row.
        if (distances.known(performance.routeNumber)) {
            rows[static_cast<std::size_t>(row)].total += distances.distance(performance.routeNumber);
            ++rows[static_cast<std::size_t>(row)].count;
        }
        return true;
    });

    for (Summary& row : rows)
        finish(row);
    std::sort(rows.begin(), rows.end(), [](const Summary& a, const Summary& b) { return keyLess(a.key, b.key); });
    return table;
}

SummaryGrouping DateSummaryTable::groupingOf(const DateKey& node)
{
    // The year decides first: "All years" groups by year whatever its month byte holds.
    if (node.year == 0)
        return SummaryGrouping::ByYear;
    return node.month == 0 ? SummaryGrouping::ByMonth : SummaryGrouping::ByWeek;
}

quint8 DateSummaryTable::weekOfMonth(quint8 day)
{
    // Weeks start again on the 1st of every month: days 1-7, 8-14, 15-21, 22-28 and 29-31.
    // A damaged day of 0 counts with the first week.
    return static_cast<quint8>(day == 0 ? 1 : (day - 1) / 7 + 1);
}

QString DateSummaryTable::labelHeading(SummaryGrouping grouping)
{
    switch (grouping) {
    case SummaryGrouping::ByYear:
        return QStringLiteral("Year");
    case SummaryGrouping::ByMonth:
        return QStringLiteral("Month");
    case SummaryGrouping::ByWeek:
        break;
    }
    return QStringLiteral("Week");
}

DateKey DateSummaryTable::nodeOf(const SummaryKey& key)
{
    return DateKeys::monthKey(key.year, key.month);
}
