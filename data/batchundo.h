#pragma once

#include "data/logchange.h"
#include "data/performance.h"
#include "data/routerecord.h"

#include <cstdint>
#include <vector>

class PerformancesFile;

/**
 * Takes an import back and makes it again on the log and its routes file. The records and the
 * routes of an import are each a run of slots, so each file gets one pass over their status
 * bytes, whatever the import's size; a deleted record keeps its slot, so every index and route
 * number stays as it was. Both files change, or on a failure (CError) neither does.
 */
class BatchUndo final {
public:
    /** What a take-back took away. */
    struct TakenBack {
        /** The records of the import that were listed (live and whole), in index order. */
        std::vector<std::uint32_t> removed;
    };
    /** What a make-again brought back. */
    struct MadeAgain {
        /** The import's performances from `first` on, live. */
        std::vector<Performance> performances;
        /** The import's routes from `firstRoute` on, live, as the routes file holds them now. */
        std::vector<RouteRecord> routes;
    };

    /**
     * Marks the import's records deleted, then its routes. Refused (CError), with nothing
     * changed, while a record that is not part of the import refers to one of its routes.
     */
    static TakenBack takeBack(PerformancesFile& log, const ImportedRange& range);
    /**
     * Makes the import's routes live, under the names they had when they were taken back, then
     * its records. Refused (CError), with nothing changed, when another route has one of those
     * names now.
     */
    static MadeAgain makeAgain(PerformancesFile& log, const ImportedRange& range);
};
