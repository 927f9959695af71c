#include "data/formats.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Formats {

namespace {

/**
 * One double as printf writes it in the C locale, whatever locale the desktop set: to_chars is
 * printf of the "C" locale, rounding exact halves to even on the binary value (0.25 as "%.1f" is
 * "0.2", where the toolkit's own formatter writes "0.3"). Qt sets the C library's locale from the
 * environment, so snprintf would write "42,5" on a German desktop.
 */
QString cFormatted(std::chars_format format, int precision, double value)
{
    // "%.1f" of the largest double has 309 digits before the point.
    char text[400];
    const auto [end, failure] = std::to_chars(text, text + sizeof text, value, format, precision);
    if (failure != std::errc())
        return {};
    return QString::fromLatin1(text, end - text);
}

/** "%g": six significant digits, trailing zeros dropped. */
QString generalText(double value)
{
    return cFormatted(std::chars_format::general, 6, value);
}

QString speedText(double distance, double hours)
{
    return cFormatted(std::chars_format::fixed, 1, distance / hours);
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
    return generalText(value);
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
