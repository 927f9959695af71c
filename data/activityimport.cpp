#include "data/activityimport.h"

#include "data/activitymatcher.h"
#include "data/logstore.h"
#include "data/routerecord.h"
#include "platform/cerror.h"

#include <algorithm>
#include <map>

namespace {

/**
 * Saves the new route `proposed`; a name the routes file holds already (a deleted route keeps its
 * name there) is numbered until one is free.
 */
quint16 saveNewRoute(LogStore& store, const ProposedRoute& proposed)
{
    for (int number = 1;; ++number) {
        RouteRecord record;
        record.setNameText(number == 1 ? proposed.name : ActivityMatcher::numberedName(proposed.name, number));
        record.distance = proposed.distance;
        const LogStore::RouteSave saved = store.saveRoute(record, std::nullopt);
        if (saved.outcome == LogStore::RouteSave::Outcome::Saved)
            return saved.route.number;
        if (saved.outcome != LogStore::RouteSave::Outcome::NameTaken || number > 1000)
            throw CError(QStringLiteral("The route %1 could not be created").arg(proposed.name));
    }
}

} // namespace

namespace ActivityImport {

Performance performanceOf(const Activity& activity, quint16 routeNumber)
{
    Performance performance;
    performance.date = Date{static_cast<quint8>(activity.localDate.day()), static_cast<quint8>(activity.localDate.month()),
                            static_cast<quint16>(activity.localDate.year())};
    performance.routeNumber = routeNumber;
    const int seconds = std::clamp(activity.elapsedSeconds, 0, ActivityMatcher::kLongestSeconds);
    performance.time = ElapsedTime{static_cast<quint8>(seconds / 3600), static_cast<quint8>(seconds / 60 % 60),
                                   static_cast<quint8>(seconds % 60)};
    performance.heartRate = static_cast<quint8>(std::clamp(activity.averageHeartRate.value_or(0), 0, 255));
    return performance;
}

Outcome store(LogStore& store, const ActivityPlan& plan)
{
    store.requireChangeable();
    Outcome outcome;
    std::map<std::size_t, quint16> newRouteNumbers;
    for (const PlannedActivity& planned : plan.activities) {
        const ActivityMatch& match = planned.match;
        if (match.kind == ActivityMatch::Kind::Skip) {
            ++outcome.skipped;
            continue;
        }
        quint16 route = match.routeNumber;
        if (match.kind == ActivityMatch::Kind::NewRoute) {
            auto found = newRouteNumbers.find(match.newRoute);
            if (found == newRouteNumbers.end()) {
                found = newRouteNumbers.emplace(match.newRoute, saveNewRoute(store, plan.newRoutes.at(match.newRoute))).first;
                ++outcome.routesCreated;
            }
            route = found->second;
        }
        store.savePerformance(performanceOf(planned.activity, route), -1);
        ++outcome.performances;
    }
    return outcome;
}

} // namespace ActivityImport
