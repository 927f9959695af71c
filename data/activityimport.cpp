/*
 * Turns a plan into a single LogBatch and hands it to the store in one call. Each kept activity
 * becomes a performance; a new route enters the batch when the first activity that needs it is
 * met, and performances refer to it by its place there. Names are settled last, against the routes
 * file as it is at that moment, just before the batch is stored.
 */
#include "data/activityimport.h"

#include "data/activitymatcher.h"
#include "data/logstore.h"
#include "data/routerecord.h"
#include "data/routesfile.h"
#include "platform/cerror.h"

#include <algorithm>
#include <map>

namespace {

/**
 * Names each new route of `routes` after its proposal, numbered until the name is free among the
 * routes file's and the batch's own: another program may have added a route of that name to the
 * routes file since the plan was made.
 */
void nameNewRoutes(std::vector<RouteRecord>& routes, const std::vector<QString>& proposedNames)
{
    // Without new routes the routes file is not read at all.
    if (routes.empty())
        return;
    const RoutesFile file(RoutesFile::currentPath());
    std::vector<QString> chosen;
    for (std::size_t i = 0; i < routes.size(); ++i) {
        QString name = proposedNames[i];
        // Each try numbers the proposal itself, not the previous try: "River loop", "River loop
        // (2)", "River loop (3)". After "(1000)" is found taken too, the import fails, before
        // anything is stored.
        for (int number = 2; file.hasName(name) || std::find(chosen.begin(), chosen.end(), name) != chosen.end(); ++number) {
            if (number > 1000)
                throw CError(QStringLiteral("The route %1 could not be created").arg(proposedNames[i]));
            name = ActivityMatcher::numberedName(proposedNames[i], number);
        }
        routes[i].setNameText(name);
        chosen.push_back(name);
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
    // Clamping comes before the split so that each part fits its byte. 4000 seconds give 4000 /
    // 3600 = 1 hour, 66 % 60 = 6 minutes and 40 seconds: 1:06:40.
    const int seconds = std::clamp(activity.elapsedSeconds, 0, ActivityMatcher::kLongestSeconds);
    performance.time = ElapsedTime{static_cast<quint8>(seconds / 3600), static_cast<quint8>(seconds / 60 % 60),
                                   static_cast<quint8>(seconds % 60)};
    // An activity without a heart rate is stored with 0, and one above 255 with 255, as the field
    // is a single byte.
    performance.heartRate = static_cast<quint8>(std::clamp(activity.averageHeartRate.value_or(0), 0, 255));
    return performance;
}

Outcome store(LogStore& store, const ActivityPlan& plan)
{
    store.requireChangeable();
    Outcome outcome;
    LogBatch batch;
    std::vector<QString> proposedNames;
    // The plan's new routes that activities go onto, by their place in the batch.
    std::map<std::size_t, std::size_t> batchRoutes;
    for (const PlannedActivity& planned : plan.activities) {
        const ActivityMatch& match = planned.match;
        if (match.kind == ActivityMatch::Kind::Skip) {
            ++outcome.skipped;
            continue;
        }
        // The reference stays valid for the rest of this pass: only batch.routes, another vector,
        // grows before the next performance is added.
        LogBatch::Entry& entry = batch.performances.emplace_back(
            LogBatch::Entry{.performance = performanceOf(planned.activity, match.routeNumber), .newRoute = {}});
        if (match.kind != ActivityMatch::Kind::NewRoute)
            continue;
        // Plan indexes and batch places differ: activities on the plan's new routes 2, 0 and 2 get
        // batch places 0, 1 and 0. A proposal that no kept activity uses never enters the batch.
        auto found = batchRoutes.find(match.newRoute);
        if (found == batchRoutes.end()) {
            const ProposedRoute& proposed = plan.newRoutes.at(match.newRoute);
            RouteRecord record;
            record.distance = proposed.distance;
            batch.routes.push_back(record);
            // Grows in step with batch.routes, because nameNewRoutes pairs the two by index.
            proposedNames.push_back(proposed.name);
            found = batchRoutes.emplace(match.newRoute, batch.routes.size() - 1).first;
        }
        entry.newRoute = found->second;
    }
    nameNewRoutes(batch.routes, proposedNames);
    store.importBatch(batch);
    outcome.performances = static_cast<std::uint32_t>(batch.performances.size());
    outcome.routesCreated = static_cast<std::uint32_t>(batch.routes.size());
    return outcome;
}

} // namespace ActivityImport
