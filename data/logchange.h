#pragma once

#include "data/performance.h"
#include "data/routerecord.h"

#include <QString>

#include <cstdint>

/**
 * Where an import went: records first to first + count - 1 of the log, appended after its last
 * record, and the routes it created, firstRoute to firstRoute + routeCount - 1 of the routes
 * file at routesPath (an absolute path).
 */
struct ImportedRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    quint16 firstRoute = 0;
    std::uint32_t routeCount = 0;
    QString routesPath;
};

/** One change made to the open log, with what it takes to take it back and to make it again. */
struct LogChange {
    enum class Kind { PerformanceAdded, PerformanceEdited, PerformanceDeleted, RouteDeleted, Imported };
    /** Which way a change is applied: taken back by an undo, or made again by a redo. */
    enum class Direction { Back, Forward };

    Kind kind = Kind::PerformanceAdded;
    /** The performance's record index, or the route's number. */
    std::uint32_t index = 0;
    /** What the record held before the change (edited, deleted). */
    Performance before;
    /** What the change stored (added, edited). */
    Performance after;
    /** The deleted route's record. */
    RouteRecord route;
    /** What the change did, for the menus' hints: "delete of 12 Mar 2026 on Hill loop". */
    QString description;
    /** The records and routes an import appended (imported). */
    ImportedRange imported;
};
