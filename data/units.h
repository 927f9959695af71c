#pragma once

#include <QString>

/** The unit in which route distances are typed and stored. */
enum class DistanceUnit : int { Kilometres = 0, Miles = 1 };

/** The unit in which a route's paces are shown. */
enum class PaceUnit : quint8 { Kph = 0, Mph = 1, MinPerMile = 2 };

namespace Units {

inline constexpr double kKilometresPerMile = 1.6093472;
inline constexpr double kMilesPerKilometre = 0.62136995;
inline constexpr double kMinutesPerHour = 60.0;
inline constexpr double kSecondsPerHour = 3600.0;

/** "kph", "mph" or "min/mile"; an empty text for any other value. */
QString paceUnitName(int paceUnit);
/** "kilometres" or "miles". */
QString distanceUnitName(int distanceUnit);

} // namespace Units

/** The setting "Settings"/"Units" of the profile; 0 (kilometres) when missing or unreadable. */
int readDistanceUnit();
/** Stores the setting; false when the profile could not be written. */
bool writeDistanceUnit(int unit);
