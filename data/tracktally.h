#pragma once

#include "data/activity.h"

#include <QtGlobal>

#include <optional>

/**
 * Sums up the points of a track as a reader meets them: the first and last time, the distance
 * along the positions (geodesics on the WGS84 ellipsoid) or the one the file gives, and the
 * average heart rate. Every reader of a track builds its activity through one.
 */
class TrackTally final {
public:
    /** Milliseconds since 1970-01-01T00:00:00Z. */
    void addTime(qint64 utcMilliseconds);
    /** Adds the geodesic from the previous position; a position off the globe is passed over. */
    void addPosition(double latitude, double longitude);
    /** A distance from the start that the file itself records; the last one given wins. */
    void setRecordedDistance(double metres);
    /** A heart rate outside 1 to 255 beats per minute is passed over. */
    void addHeartRate(double beatsPerMinute);

    bool hasTime() const { return m_first.has_value(); }
    std::optional<qint64> firstTime() const { return m_first; }
    /** The distance recorded, else the one along the positions. */
    double distanceMetres() const { return m_recordedDistance.value_or(m_geodesicDistance); }
    std::optional<int> averageHeartRate() const;
    /** The activity of the points so far: it starts at the first time and lasts until the last. */
    Activity activity() const;

private:
    std::optional<qint64> m_first;
    qint64 m_last = 0;
    bool m_hasPosition = false;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_geodesicDistance = 0.0;
    std::optional<double> m_recordedDistance;
    double m_heartRateSum = 0.0;
    qint64 m_heartRates = 0;
};

/** The activity that starts at `startUtcMilliseconds`, with its local date; other fields left to fill in. */
Activity activityStartingAt(qint64 startUtcMilliseconds);
/** Seconds, rounded to the nearest, of a duration that a file gives in fractions. */
int roundedSeconds(double seconds);
