#pragma once

#include "data/performance.h"
#include "data/routerecord.h"

#include <cstddef>
#include <optional>
#include <vector>

/**
 * Performances to add to the open log in one change, with the new routes they run on: an
 * import of any kind hands the store one of these, which it stores whole or not at all.
 */
struct LogBatch {
    struct Entry {
        /** Its routeNumber names an existing route unless newRoute is set. */
        Performance performance;
        /** The index in `routes` of the new route it runs on. */
        std::optional<std::size_t> newRoute;
    };

    /** Routes to create, numbered in order after the last record of the routes file. */
    std::vector<RouteRecord> routes;
    std::vector<Entry> performances;
};
