/*
 * Reduces a track to running totals, so no point is kept beyond the latest position. Values that
 * make no sense are dropped as they arrive, which lets the final sums and averages go unchecked.
 */
#include "data/tracktally.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isOnGlobe(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90.0 && std::abs(longitude) <= 180.0;
}

} // namespace

Activity activityStartingAt(qint64 startUtcMilliseconds)
{
    Activity activity;
    activity.start = QDateTime::fromMSecsSinceEpoch(startUtcMilliseconds, Qt::UTC);
    // The date follows the system's time zone: 23:30 UTC falls on the next day at UTC+2.
    activity.localDate = activity.start.toLocalTime().date();
    return activity;
}

int roundedSeconds(double seconds)
{
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0.0))
        return 0;
    // Capped before rounding, as a huge or infinite duration would not fit an int.
    return static_cast<int>(std::lround(std::min(seconds, double{std::numeric_limits<int>::max() / 2})));
}

void TrackTally::addTime(qint64 utcMilliseconds)
{
    if (!m_first)
        m_first = utcMilliseconds;
    // The last time met, not the latest; times running backwards give a negative span, which
    // roundedSeconds turns into 0.
    m_last = utcMilliseconds;
}

void TrackTally::addPosition(double latitude, double longitude)
{
    if (!isOnGlobe(latitude, longitude))
        return;
    // Once the file gives its own distance that one wins: the geodesics, most of the cost of a
    // point, are not summed for nothing.
    if (m_hasPosition && !m_recordedDistance) {
        static const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
        double metres = 0.0;
        wgs84.Inverse(m_latitude, m_longitude, latitude, longitude, metres);
        if (std::isfinite(metres))
            m_geodesicDistance += metres;
    }
    // Stored even when no distance was added, so the next leg starts from here.
    m_hasPosition = true;
    m_latitude = latitude;
    m_longitude = longitude;
}

void TrackTally::setRecordedDistance(double metres)
{
    if (std::isfinite(metres) && metres >= 0.0)
        m_recordedDistance = metres;
}

void TrackTally::addHeartRate(double beatsPerMinute)
{
    if (!(beatsPerMinute >= 1.0 && beatsPerMinute <= 255.0))
        return;
    m_heartRateSum += beatsPerMinute;
    ++m_heartRates;
}

std::optional<int> TrackTally::averageHeartRate() const
{
    if (m_heartRates == 0)
        return std::nullopt;
    // Rates of 140 and 141 average 140.5 and give 141.
    return static_cast<int>(std::lround(m_heartRateSum / static_cast<double>(m_heartRates)));
}

Activity TrackTally::activity() const
{
    Activity activity = activityStartingAt(m_first.value_or(0));
    // A span of 90,500 ms is 90.5 s and gives 91. Without any time the start would be 1970, so
    // callers check hasTime() first.
    activity.elapsedSeconds = roundedSeconds(static_cast<double>(m_last - m_first.value_or(m_last)) / 1000.0);
    activity.distanceMetres = distanceMetres();
    activity.averageHeartRate = averageHeartRate();
    return activity;
}
