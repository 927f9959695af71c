#pragma once

#include <QString>

/**
 * The unit in which route distances are typed and stored. The profile may hold another number;
 * it converts no distance, so it is kept as it is.
 */
enum class DistanceUnit : int { Kilometres = 0, Miles = 1 };

/** The unit in which a route's paces are shown; a route record may hold any other byte, which shows no pace. */
enum class PaceUnit : quint8 { Kph = 0, Mph = 1, MinPerMile = 2, MinPerKilometre = 3 };

namespace Units {

inline constexpr double kKilometresPerMile = 1.6093472;
inline constexpr double kMilesPerKilometre = 0.62136995;
inline constexpr double kMinutesPerHour = 60.0;
inline constexpr double kSecondsPerHour = 3600.0;

/** "kph", "mph", "min/mile" or "min/km"; an empty text for any other value. */
QString paceUnitName(PaceUnit paceUnit);
/** "kilometres" or "miles"; any value but miles reads as kilometres. */
QString distanceUnitName(DistanceUnit distanceUnit);
/** `metres` in kilometres or miles; any value but miles reads as kilometres. */
double fromMetres(double metres, DistanceUnit distanceUnit);

} // namespace Units

/** The setting "Settings"/"Units" of the profile; 0 (kilometres) when missing or unreadable. */
DistanceUnit readDistanceUnit();
/** Stores the setting; false when the profile could not be written. */
bool writeDistanceUnit(DistanceUnit unit);
