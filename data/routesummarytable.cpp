/*
 * Builds the route summary in one pass over the performances. A performance that matches the
 * period and has a time finds its route's row through a table indexed by route number, and the row
 * is created at the first such performance. addTime collects count, sum, best and worst on the
 * way; finish derives the average and the texts once the pass is over, and then the rows are
 * sorted.
 */
#include "data/routesummarytable.h"

#include "data/formats.h"
#include "data/performancesfile.h"
#include "data/routetable.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t kRouteNumbers = std::size_t{std::numeric_limits<quint16>::max()} + 1;

// Splits seconds into clock fields: 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds.
ElapsedTime timeOf(std::uint64_t seconds)
{
    return ElapsedTime{
        .hours = static_cast<quint8>(seconds / 3600),
        .minutes = static_cast<quint8>(seconds / 60 % 60),
        .seconds = static_cast<quint8>(seconds % 60),
    };
}

RSummary rowFor(const Route& route)
{
    RSummary row;
    row.routeNumber = route.number;
    row.name = route.nameBytes;
    row.nameText = route.name;
    row.distanceText = Formats::distanceText(route);
    row.descriptionText = route.description;
    return row;
}

/** An equal time replaces neither the best nor the worst. */
void addTime(RSummary& row, const ElapsedTime& time)
{
    const auto seconds = static_cast<unsigned>(time.totalSeconds());
    // The first time has to set both ends, because a new row's best is 0:00:00 and no real time
    // would be below that.
    if (row.count == 0) {
        row.best = time;
        row.worst = time;
    } else if (seconds < static_cast<unsigned>(row.best.totalSeconds())) {
        row.best = time;
    } else if (seconds > static_cast<unsigned>(row.worst.totalSeconds())) {
        row.worst = time;
    }
    row.totalSeconds += seconds;
    ++row.count;
}

/** The average in whole seconds, the fraction dropped, and the three texts. */
void finish(RSummary& row)
{
    // `count` is at least 1 here, since a row is made only for a performance whose time is added
    // right away. Times of 1500 and 1601 seconds give 3101 / 2 = 1550, shown as 25:50.
    row.average = timeOf(row.totalSeconds / row.count);
    row.bestText = Formats::timeText(row.best);
    row.averageText = Formats::timeText(row.average);
    row.worstText = Formats::timeText(row.worst);
}

} // namespace

RouteSummaryTable RouteSummaryTable::build(const PerformancesFile& file, const RouteTable& routes, const DateKey& key,
                                           std::stop_token stop)
{
    RouteSummaryTable table(key);
    // The routes are taken once, so that the pass over the log needs no lock per record.
    const std::vector<Route> known = routes.all();
    // The pointers lead into `known`, which therefore must stay unchanged until the pass ends.
    std::vector<const Route*> routeAt(kRouteNumbers, nullptr);
    for (const Route& route : known)
        routeAt[route.number] = &route;
    // Holds positions in `rows` and not pointers, because push_back may move the rows; -1 means
    // the route has no row yet.
    std::vector<int> rowAt(kRouteNumbers, -1);
    std::vector<RSummary>& rows = table.m_rows;

    file.forEachLive(0, file.count(), [&](std::uint32_t index, const Performance& performance) {
        // The mask limits the stop check to indexes that are multiples of 1024.
        if ((index & 1023U) == 0 && stop.stop_requested())
            return false;
        if (!DateKeys::matchesDateKey(key, performance.date) || performance.time.isEmpty())
            return true;
        int& row = rowAt[performance.routeNumber];
        if (row < 0) {
            const Route* route = routeAt[performance.routeNumber];
            if (!route)
                return true;
            row = static_cast<int>(rows.size());
            rows.push_back(rowFor(*route));
        }
        addTime(rows[static_cast<std::size_t>(row)], performance.time);
        return true;
    });

    for (RSummary& row : rows)
        finish(row);
    std::sort(rows.begin(), rows.end(), [](const RSummary& a, const RSummary& b) {
        const int order = a.name.compare(b.name);
        // Rows whose stored names are equal fall back to ascending route number, which gives them
        // a fixed order that std::sort alone would not promise.
        return order != 0 ? order > 0 : a.routeNumber < b.routeNumber;
    });
    return table;
}
