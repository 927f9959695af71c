#pragma once

#include "data/activity.h"
#include "data/tracktally.h"

#include <QString>

#include <optional>

class QIODevice;
class QXmlStreamReader;

/**
 * Reads the activities of a Training Center (TCX) file, streaming, one per Activity element: the
 * start of its Id (else its first lap's StartTime, else its first point's time), the laps'
 * TotalTimeSeconds and DistanceMeters summed (else the points' times and distances), and the
 * heart rate averaged over the points. A file of courses only holds no activity.
 */
class TcxReader final {
public:
    static ActivityFileResult read(QIODevice& device);

private:
    /** What one Activity element gives beside its points. */
    struct Laps {
        std::optional<qint64> id;
        std::optional<qint64> firstStart;
        double seconds = 0.0;
        bool hasSeconds = false;
        double metres = 0.0;
    };

    explicit TcxReader(QXmlStreamReader& xml);

    void readDocument();
    void readActivities();
    void readActivity();
    void readLap(Laps& laps, TrackTally& tally);
    void readTrack(TrackTally& tally);
    void readTrackpoint(TrackTally& tally);
    void readPosition(TrackTally& tally);
    void readHeartRate(TrackTally& tally);
    /** The text of the current element as a number; none when it is not one. */
    std::optional<double> readNumber();
    static std::optional<Activity> activityOf(const Laps& laps, const TrackTally& tally);
    ActivityFileResult result() const;

    QXmlStreamReader& m_xml;
    std::vector<Activity> m_activities;
    bool m_hasActivityElement = false;
    bool m_hasCourse = false;
};
