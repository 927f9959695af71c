/*
 * Names the units, converts metres for display and keeps the chosen distance unit as a plain
 * integer in the program profile.
 */
#include "data/units.h"

#include "platform/profile.h"

namespace {
const QString kApplication = QStringLiteral("Settings");
const QString kKey = QStringLiteral("Units");
} // namespace

namespace Units {

QString paceUnitName(PaceUnit paceUnit)
{
    // There is no default label, so a stray byte from a route record leaves the switch and gets
    // the empty text.
    switch (paceUnit) {
    case PaceUnit::Kph:
        return QStringLiteral("kph");
    case PaceUnit::Mph:
        return QStringLiteral("mph");
    case PaceUnit::MinPerMile:
        return QStringLiteral("min/mile");
    case PaceUnit::MinPerKilometre:
        return QStringLiteral("min/km");
    }
    return {};
}

QString distanceUnitName(DistanceUnit distanceUnit)
{
    return distanceUnit == DistanceUnit::Miles ? QStringLiteral("miles") : QStringLiteral("kilometres");
}

double fromMetres(double metres, DistanceUnit distanceUnit)
{
    const double kilometres = metres / 1000.0;
    // 5000 m is 5 km, or about 3.107 miles.
    return distanceUnit == DistanceUnit::Miles ? kilometres * kMilesPerKilometre : kilometres;
}

} // namespace Units

DistanceUnit readDistanceUnit()
{
    // The number is not range-checked; the functions above treat anything but Miles as kilometres.
    return static_cast<DistanceUnit>(Profile::programProfile(kApplication).readInt(kKey, 0));
}

bool writeDistanceUnit(DistanceUnit unit)
{
    return Profile::programProfile(kApplication).writeInt(kKey, static_cast<int>(unit));
}
