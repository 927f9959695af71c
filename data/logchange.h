#pragma once

#include "data/performance.h"
#include "data/routerecord.h"

#include <QString>

#include <cstdint>

/** One change made to the open log, with what it takes to take it back and to make it again. */
struct LogChange {
    enum class Kind { PerformanceAdded, PerformanceEdited, PerformanceDeleted, RouteDeleted };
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
};
