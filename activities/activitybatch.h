#pragma once

#include "data/activityplan.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

/**
 * What the activity reader hands the window's thread at a time, never changed once sent: the
 * rows of the files read since the batch before, in the order of the files, and the new routes
 * their plan proposed meanwhile.
 */
struct ActivityBatch {
    struct Row {
        /** An activity and where the plan puts it; for a file that gave none, its path and the reason as a skip. */
        PlannedActivity planned;
        bool isActivity = true;
    };

    std::vector<Row> rows;
    /** The routes proposed since the batch before; the first is the plan's new route `firstNewRoute`. */
    std::vector<ProposedRoute> newRoutes;
    std::size_t firstNewRoute = 0;
    std::size_t filesRead = 0;
    std::size_t filesFound = 0;
    /** The last batch of the read. */
    bool last = false;
};

using ActivityBatchPtr = std::shared_ptr<const ActivityBatch>;
