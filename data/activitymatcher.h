#pragma once

#include "data/activityplan.h"
#include "data/loggedefforts.h"
#include "data/route.h"
#include "data/units.h"

#include <QString>

#include <optional>
#include <vector>

/**
 * Plans an import of activities onto a log's routes, one file after another: each activity goes
 * onto the route whose distance is nearest to its own, when that is within the tolerance (3 %
 * unless told otherwise); otherwise onto a new route of its distance, which later activities of
 * the import may share. An activity already in the log (same date, route and time) or met twice
 * in the import is skipped, and so is one whose time a performance cannot hold.
 */
class ActivityMatcher final {
public:
    static constexpr double kDefaultTolerance = 0.03;
    /** The longest time the performance form takes, and so the longest an import stores. */
    static constexpr int kLongestSeconds = 9 * 3600 + 59 * 60 + 59;

    /** `routes` with distances in `unit`; `logged`, the efforts of the log. */
    ActivityMatcher(std::vector<Route> routes, LoggedEfforts logged, DistanceUnit unit, double tolerance = kDefaultTolerance);

    /** Plans the activities of one more file, or notes why it gave none. */
    void add(const ActivityFileResult& file);
    const ActivityPlan& plan() const { return m_plan; }

    /** The name a new route for `activity` is given: the file's, or "Run 12 Mar 2026". */
    static QString proposedName(const Activity& activity);
    /** "Morning Run (2)": `base` numbered, cut to leave room for the number in a route name. */
    static QString numberedName(const QString& base, int number);
    /** `distanceMetres` in the unit, as a route stores it (to a hundredth). */
    float routeDistance(double distanceMetres) const;

private:
    ActivityMatch match(const Activity& activity);
    /** Onto an existing route or a new one, duplicates not yet considered. */
    ActivityMatch place(const Activity& activity);
    ActivityMatch placeWithoutDistance(const Activity& activity);
    /** Skips `match` when the log or the import already has its effort; otherwise notes the effort. */
    ActivityMatch skipDuplicate(ActivityMatch match, const Activity& activity);
    bool isWithinTolerance(double distance, double routeDistance) const;
    std::optional<quint16> nearestRoute(double distance) const;
    std::optional<std::size_t> nearestNewRoute(double distance) const;
    ActivityMatch propose(const Activity& activity, float distance);
    bool isNameTaken(const QString& name) const;
    /** `wanted`, cut to fit a route name and, when taken, numbered: "Morning Run (2)". */
    QString uniqueName(const QString& wanted) const;

    std::vector<Route> m_routes;
    LoggedEfforts m_logged;
    /** The efforts planned onto existing routes, and onto new routes by their index. */
    LoggedEfforts m_plannedOnRoutes;
    LoggedEfforts m_plannedOnNewRoutes;
    DistanceUnit m_unit;
    double m_tolerance;
    ActivityPlan m_plan;
};
