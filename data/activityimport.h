#pragma once

#include "data/activity.h"
#include "data/activityplan.h"
#include "data/performance.h"

#include <QtGlobal>

#include <cstdint>

class LogStore;

/**
 * Stores a planned import of activities as one change (LogStore::importBatch): the new routes
 * that activities go onto and one performance an activity, all of them or, on a failure (CError)
 * or a crash, none. It is one step of the history, which an undo takes back whole.
 */
namespace ActivityImport {

struct Outcome {
    std::uint32_t performances = 0;
    std::uint32_t routesCreated = 0;
    std::uint32_t skipped = 0;
};

/** The performance of `activity` on route `routeNumber`: its local date, time and heart rate. */
Performance performanceOf(const Activity& activity, quint16 routeNumber);
/** Stores every activity of `plan` that is not skipped; raises CError, storing nothing. */
Outcome store(LogStore& store, const ActivityPlan& plan);

} // namespace ActivityImport
