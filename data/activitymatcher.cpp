/*
 * Builds the import plan one activity at a time, with earlier decisions shaping later ones. An
 * activity is first given a place: the nearest existing route within the tolerance, else the
 * nearest route already proposed, else a new proposal. Only then is it tested as a duplicate,
 * because that test needs the route. The plan, its proposed routes and the two sets of planned
 * efforts grow together, so the order in which files are added can change the result.
 */
#include "data/activitymatcher.h"

#include "data/datetypes.h"
#include "data/rankline.h"

#include <cmath>
#include <limits>

namespace {

/** The most routes a log can hold: new route indexes are kept as route numbers are. */
constexpr std::size_t kMostNewRoutes = 65'536;

ActivityMatch skipped(const QString& reason)
{
    return ActivityMatch{.kind = ActivityMatch::Kind::Skip, .skipReason = reason};
}

/** Whether the route store would keep `name` as `route`'s name. */
bool namesRoute(const QString& name, const Route& route)
{
    const std::optional<QByteArray> stored = Route::storedName(name);
    // Comparing stored bytes catches names that differ as text but would be stored alike. The text
    // comparison also covers a name that has no stored form.
    return (stored && *stored == route.nameBytes) || name == route.name;
}

/** `text` cut at the end until a route name can hold it. */
QString fittedName(QString text)
{
    // Cuts one character at a time until the name can be stored or nothing is left. The trim comes
    // last because a cut can leave a blank at the end.
    while (!text.isEmpty() && !Route::storedName(text))
        text.chop(1);
    return text.trimmed();
}

} // namespace

ActivityMatcher::ActivityMatcher(std::vector<Route> routes, LoggedEfforts logged, DistanceUnit unit, double tolerance)
    : m_routes(std::move(routes))
    , m_logged(std::move(logged))
    , m_unit(unit)
    , m_tolerance(tolerance)
{
}

void ActivityMatcher::add(const ActivityFileResult& file)
{
    if (!file.isRead()) {
        m_plan.unreadFiles.push_back(file);
        return;
    }
    // Each activity is matched before the next is looked at, so two activities of the same file
    // can share a new route or be found to be repeats.
    for (const Activity& activity : file.activities)
        m_plan.activities.push_back(PlannedActivity{.activity = activity, .match = match(activity)});
}

QString ActivityMatcher::proposedName(const Activity& activity)
{
    // Line breaks and runs of blanks become single spaces. A name of nothing but blanks ends up
    // empty and gets the dated name instead.
    const QString name = fittedName(activity.name.simplified());
    if (!name.isEmpty())
        return name;
    const Date date{static_cast<quint8>(activity.localDate.day()), static_cast<quint8>(activity.localDate.month()),
                    static_cast<quint16>(activity.localDate.year())};
    return QStringLiteral("Run ") + RankLine::dateText(date);
}

float ActivityMatcher::routeDistance(double distanceMetres) const
{
    // In kilometres, 10,022 m is 10.022, which times 100 rounds to 1002 and gives 10.02.
    return static_cast<float>(std::round(Units::fromMetres(distanceMetres, m_unit) * 100.0) / 100.0);
}

ActivityMatch ActivityMatcher::match(const Activity& activity)
{
    if (activity.elapsedSeconds <= 0)
        return skipped(QStringLiteral("no elapsed time"));
    // The limit is 35,999 seconds; 36,000, or 10:00:00, is already refused. Both time tests come
    // before place(), so an activity refused here never leaves a proposed route behind.
    if (activity.elapsedSeconds > kLongestSeconds)
        return skipped(QStringLiteral("longer than 9:59:59, the longest time a performance holds"));
    return skipDuplicate(place(activity), activity);
}

ActivityMatch ActivityMatcher::place(const Activity& activity)
{
    // Tests the rounded distance, so 4 m, which is 0.00 km, counts as no distance. Written as a
    // negation, the test also catches a distance that is not a number.
    if (!(routeDistance(activity.distanceMetres) > 0.0f))
        return placeWithoutDistance(activity);
    // The unrounded distance is used for comparing; rounding is kept for the distance a new route
    // stores.
    const double distance = Units::fromMetres(activity.distanceMetres, m_unit);
    // Existing routes go first: one within the tolerance wins even if a proposed route is nearer.
    if (const std::optional<quint16> route = nearestRoute(distance))
        return ActivityMatch{.kind = ActivityMatch::Kind::Route, .routeNumber = *route};
    if (const std::optional<std::size_t> newRoute = nearestNewRoute(distance))
        return ActivityMatch{.kind = ActivityMatch::Kind::NewRoute, .newRoute = *newRoute};
    return propose(activity, routeDistance(activity.distanceMetres));
}

// Without a distance nothing is near: a route named as a new one would be takes the activity,
// so that the same file imported again finds the route the first import made.
ActivityMatch ActivityMatcher::placeWithoutDistance(const Activity& activity)
{
    const QString name = proposedName(activity);
    for (const Route& route : m_routes) {
        if (namesRoute(name, route))
            return ActivityMatch{.kind = ActivityMatch::Kind::Route, .routeNumber = route.number};
    }
    // Shares only proposals that have no distance themselves; one of the same name with a distance
    // belongs to other activities.
    for (std::size_t i = 0; i < m_plan.newRoutes.size(); ++i) {
        if (m_plan.newRoutes[i].name == name && m_plan.newRoutes[i].distance == 0.0f)
            return ActivityMatch{.kind = ActivityMatch::Kind::NewRoute, .newRoute = i};
    }
    return propose(activity, 0.0f);
}

ActivityMatch ActivityMatcher::skipDuplicate(ActivityMatch match, const Activity& activity)
{
    const int seconds = activity.elapsedSeconds;
    if (match.kind == ActivityMatch::Kind::Route) {
        // The log is asked first, so an activity that is both logged and repeated in the import is
        // reported as already in the log. Only a kept effort is noted, which makes the first of
        // several repeats the one that is imported.
        if (m_logged.contains(activity.localDate, match.routeNumber, seconds))
            return skipped(QStringLiteral("already in the log"));
        if (m_plannedOnRoutes.contains(activity.localDate, match.routeNumber, seconds))
            return skipped(QStringLiteral("twice in this import"));
        m_plannedOnRoutes.add(activity.localDate, match.routeNumber, seconds);
    } else if (match.kind == ActivityMatch::Kind::NewRoute) {
        // The index fits 16 bits because propose() stops at 65,536 routes in all, so the highest
        // index is 65,535. New routes have a set of their own since their indexes would collide
        // with existing route numbers.
        const auto newRoute = static_cast<quint16>(match.newRoute);
        if (m_plannedOnNewRoutes.contains(activity.localDate, newRoute, seconds))
            return skipped(QStringLiteral("twice in this import"));
        m_plannedOnNewRoutes.add(activity.localDate, newRoute, seconds);
    }
    return match;
}

bool ActivityMatcher::isWithinTolerance(double distance, double routeDistance) const
{
    // A millimetre of slack: a distance exactly at the tolerance is within it, whatever the rounding.
    constexpr double kSlack = 1e-6;
    // The tolerance is a share of the route's distance, not the activity's: at 3 % a route of
    // 10.00 takes 9.70 to 10.30. A route without a distance never matches.
    return routeDistance > 0.0 && std::abs(distance - routeDistance) <= m_tolerance * routeDistance + kSlack;
}

std::optional<quint16> ActivityMatcher::nearestRoute(double distance) const
{
    std::optional<quint16> nearest;
    double nearestGap = std::numeric_limits<double>::infinity();
    for (const Route& route : m_routes) {
        const double gap = std::abs(distance - route.distance);
        // With routes of 10.00 and 10.20 and an activity of 10.15, both are within 3 %, with gaps
        // of 0.15 and 0.05, so 10.20 is chosen. On equal gaps the route listed first stays.
        if (isWithinTolerance(distance, route.distance) && gap < nearestGap) {
            nearest = route.number;
            nearestGap = gap;
        }
    }
    return nearest;
}

std::optional<std::size_t> ActivityMatcher::nearestNewRoute(double distance) const
{
    std::optional<std::size_t> nearest;
    double nearestGap = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < m_plan.newRoutes.size(); ++i) {
        const double gap = std::abs(distance - m_plan.newRoutes[i].distance);
        if (isWithinTolerance(distance, m_plan.newRoutes[i].distance) && gap < nearestGap) {
            nearest = i;
            nearestGap = gap;
        }
    }
    return nearest;
}

ActivityMatch ActivityMatcher::propose(const Activity& activity, float distance)
{
    // Existing and proposed routes count together towards the limit. The skip passes through
    // skipDuplicate() unchanged.
    if (m_plan.newRoutes.size() + m_routes.size() >= kMostNewRoutes)
        return skipped(QStringLiteral("no room for another route"));
    m_plan.newRoutes.push_back(ProposedRoute{.name = uniqueName(proposedName(activity)), .distance = distance});
    return ActivityMatch{.kind = ActivityMatch::Kind::NewRoute, .newRoute = m_plan.newRoutes.size() - 1};
}

bool ActivityMatcher::isNameTaken(const QString& name) const
{
    for (const Route& route : m_routes) {
        if (namesRoute(name, route))
            return true;
    }
    for (const ProposedRoute& proposed : m_plan.newRoutes) {
        if (proposed.name == name)
            return true;
    }
    return false;
}

QString ActivityMatcher::uniqueName(const QString& wanted) const
{
    const QString base = fittedName(wanted);
    if (!isNameTaken(base))
        return base;
    // Each number gives a different name and the taken names are finite, so the search ends.
    for (int number = 2;; ++number) {
        const QString name = numberedName(base, number);
        if (!isNameTaken(name))
            return name;
    }
}

QString ActivityMatcher::numberedName(const QString& base, int number)
{
    const QString suffix = QStringLiteral(" (%1)").arg(number);
    QString head = base;
    // The base is shortened, never the number, so names cut to the same head still differ.
    // Trimming the head avoids a double space before the bracket.
    while (!head.isEmpty() && !Route::storedName(head + suffix))
        head.chop(1);
    return head.trimmed() + suffix;
}
