#pragma once

#include "data/performance.h"
#include "data/routerecord.h"

#include <QString>

#include <cstdint>
#include <vector>

/** One change made to the open log, with what it takes to take it back and to make it again. */
struct LogChange {
    enum class Kind { PerformanceAdded, PerformanceEdited, PerformanceDeleted, RouteDeleted };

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

/**
 * The changes made to the open log since it was opened, oldest first, and how many of them are
 * in effect: the ones after that point have been undone and can be made again. A new change
 * drops the undone ones.
 */
class LogHistory final {
public:
    void record(LogChange change);
    void clear();

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_changes.size(); }
    /** The change an undo takes back; only when canUndo(). */
    const LogChange& toUndo() const { return m_changes[m_done - 1]; }
    /** The change a redo makes again; only when canRedo(). */
    const LogChange& toRedo() const { return m_changes[m_done]; }
    void stepBack() { --m_done; }
    void stepForward() { ++m_done; }

    std::size_t size() const { return m_changes.size(); }
    std::size_t doneCount() const { return m_done; }

private:
    std::vector<LogChange> m_changes;
    std::size_t m_done = 0;
};
