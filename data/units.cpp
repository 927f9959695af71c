#include "data/units.h"

#include "platform/profile.h"

namespace {
const QString kApplication = QStringLiteral("Settings");
const QString kKey = QStringLiteral("Units");
} // namespace

namespace Units {

QString paceUnitName(int paceUnit)
{
    switch (paceUnit) {
    case 0:
        return QStringLiteral("kph");
    case 1:
        return QStringLiteral("mph");
    case 2:
        return QStringLiteral("min/mile");
    default:
        return {};
    }
}

QString distanceUnitName(int distanceUnit)
{
    return distanceUnit == 1 ? QStringLiteral("miles") : QStringLiteral("kilometres");
}

} // namespace Units

int readDistanceUnit()
{
    return Profile::programProfile(kApplication).readInt(kKey, 0);
}

bool writeDistanceUnit(int unit)
{
    return Profile::programProfile(kApplication).writeInt(kKey, unit);
}
