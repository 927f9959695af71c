#pragma once

#include "data/activity.h"
#include "data/activityplan.h"
#include "data/performance.h"

#include <QtGlobal>

#include <cstdint>

class LogStore;

/**
 * Stores a planned import of activities through the log store's own saves: first the new routes
 * that activities go onto, then one performance an activity. Each save is on disk when it
 * returns, as the store's saves are; a failure part way (CError) leaves what was stored so far.
 */
namespace ActivityImport {

struct Outcome {
    std::uint32_t performances = 0;
    std::uint32_t routesCreated = 0;
    std::uint32_t skipped = 0;
};

/** The performance of `activity` on route `routeNumber`: its local date, time and heart rate. */
Performance performanceOf(const Activity& activity, quint16 routeNumber);
/** Stores every activity of `plan` that is not skipped; raises CError. */
Outcome store(LogStore& store, const ActivityPlan& plan);

} // namespace ActivityImport
