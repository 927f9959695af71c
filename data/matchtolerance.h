#pragma once

/**
 * How near an activity's distance must be to a route's for an import to put it on that route, in
 * percent of the route's distance: a setting of the profile ("Settings", "RouteMatchPercent"), 3
 * unless the user chose another.
 */
namespace MatchTolerance {

inline constexpr int kDefaultPercent = 3;
inline constexpr int kMostPercent = 20;

/** The stored percentage; the default when none is stored or the stored one is out of range. */
int readPercent();
/** Stores `percent` (0 to kMostPercent); false when the profile could not be written. */
bool writePercent(int percent);
/** The setting as a fraction of the route's distance: 3 % is 0.03. */
double readFraction();

} // namespace MatchTolerance
