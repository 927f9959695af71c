/*
 * Turns the performances an import has stored into the texts shown after it. newBests asks the log
 * which of them now lead their route; its result then feeds both summary, which puts counts and
 * times on one line, and rankLines, which passes on the log's own wording. It has to run once the
 * whole import is stored, since the log is asked as it stands at that moment.
 */
#include "activities/activityimportreport.h"

#include "data/logstore.h"
#include "data/rankline.h"

#include <set>

namespace {

QString counted(std::size_t count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

namespace ActivityImportReport {

std::vector<Best> newBests(const LogStore& log, const std::vector<Stored>& stored)
{
    // Equal times are all the route's best; a route is named once, with the first of them.
    std::vector<Best> bests;
    std::set<quint16> named;
    for (const Stored& each : stored) {
        // The insert comes last because it has a side effect: tested earlier, a slower performance
        // would use up its route's number and hide the best one that follows.
        if (each.performance.time.isEmpty() || !log.isRouteBest(each.index) || !named.insert(each.performance.routeNumber).second)
            continue;
        const std::optional<Route> route = log.findRouteByNumber(each.performance.routeNumber);
        // A route the log does not find still gives an entry, with an empty name.
        bests.push_back(Best{.route = route ? route->name : QString(),
                             .seconds = each.performance.time.totalSeconds(),
                             .rankLine = log.rankLine(each.index)});
    }
    return bests;
}

QString summary(const ActivityImport::Outcome& outcome, const std::vector<Best>& bests)
{
    QString text = counted(outcome.performances, "performance imported", "performances imported") + QStringLiteral(", ")
        + counted(outcome.routesCreated, "new route", "new routes");
    if (bests.empty())
        return text;
    QStringList times;
    for (const Best& best : bests)
        times.append(best.route + QLatin1Char(' ') + RankLine::durationText(best.seconds));
    return text + QStringLiteral("; ") + counted(bests.size(), "best time", "best times") + QStringLiteral(": ")
        + times.join(QStringLiteral(", "));
}

QStringList rankLines(const std::vector<Best>& bests)
{
    QStringList lines;
    for (const Best& best : bests) {
        if (!best.rankLine.isEmpty())
            lines.append(best.rankLine);
    }
    return lines;
}

} // namespace ActivityImportReport
