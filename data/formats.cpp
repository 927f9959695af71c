#include "data/formats.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace Formats {

namespace {

/**
 * One double as the C library's printf writes it. The toolkit's own formatter rounds some
 * exact halves (0.25 as "%.1f") away from the text printf gives, so numbers go through snprintf.
 */
QString cFormatted(const char* format, double value)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, format, value);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof text)
        return QString::fromLatin1(text, n);
    // "%.1f" of a huge value needs more than the buffer (up to 309 digits before the point).
    std::string wide(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(wide.data(), wide.size(), format, value);
    return QString::fromLatin1(wide.data(), n);
}

QString speedText(double distance, double hours)
{
    return cFormatted("%.1f", distance / hours);
}

/** Seconds per unit of distance, truncated; 0 over a distance of 0. */
long long secondsPerUnit(int seconds, float distance)
{
    if (distance == 0.0f)
        return 0;
    const double pace = std::trunc(seconds / static_cast<double>(distance));
    if (!std::isfinite(pace) || std::fabs(pace) > static_cast<double>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<long long>(pace);
}

/** "m:ss" per unit of `distance`, the mile or the kilometre. */
QString minutesPerUnitText(int seconds, float distance)
{
    const long long pace = secondsPerUnit(seconds, distance);
    return QString::asprintf("%lld:%02lld", pace / 60, pace % 60);
}

} // namespace

QString timeText(const ElapsedTime& time)
{
    return QString::asprintf("%d:%02d:%02d", time.hours, time.minutes, time.seconds);
}

QString distanceText(float distance)
{
    return numberText(static_cast<double>(distance));
}

QString distanceText(const Route& route)
{
    return distanceText(route.distance);
}

QString numberText(double value)
{
    return cFormatted("%g", value);
}

QString paceText(const Route& route, const ElapsedTime& time, DistanceUnit distanceUnit)
{
    if (time.isEmpty())
        return {};
    // Seconds counted exactly and hours kept in double, so that no time loses a second.
    const double hours = time.minutes / Units::kMinutesPerHour + time.hours + time.seconds / Units::kSecondsPerHour;
    float distance = route.distance;
    switch (static_cast<PaceUnit>(route.paceUnits)) {
    case PaceUnit::Kph:
        if (distanceUnit == DistanceUnit::Miles)
            distance = static_cast<float>(distance * Units::kKilometresPerMile);
        return speedText(distance, hours);
    case PaceUnit::Mph:
        if (distanceUnit == DistanceUnit::Kilometres)
            distance = static_cast<float>(distance / Units::kKilometresPerMile);
        return speedText(distance, hours);
    case PaceUnit::MinPerMile:
        if (distanceUnit == DistanceUnit::Kilometres)
            distance = static_cast<float>(Units::kMilesPerKilometre * distance);
        return minutesPerUnitText(time.totalSeconds(), distance);
    case PaceUnit::MinPerKilometre:
        if (distanceUnit == DistanceUnit::Miles)
            distance = static_cast<float>(distance * Units::kKilometresPerMile);
        return minutesPerUnitText(time.totalSeconds(), distance);
    }
    return {};
}

QString paceText(const Route& route, const ElapsedTime& time)
{
    if (time.isEmpty())
        return {};
    return paceText(route, time, readDistanceUnit());
}

QString dateSortKey(const Date& date)
{
    return QString::asprintf("%04u%02u%02u", unsigned{date.year}, unsigned{date.month}, unsigned{date.day});
}

} // namespace Formats
