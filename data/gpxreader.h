#pragma once

#include "data/activity.h"
#include "data/tracktally.h"

#include <QString>

class QIODevice;
class QXmlStreamReader;

/**
 * Reads a GPX 1.1 (or 1.0) file as one activity, streaming: its tracks' points in file order,
 * the start at the first point's time, the end at the last, the distance along the points, the
 * heart rate of Garmin's TrackPointExtension (hr), and the first track's name (else the file's).
 */
class GpxReader final {
public:
    static ActivityFileResult read(QIODevice& device);

private:
    explicit GpxReader(QXmlStreamReader& xml);

    void readDocument();
    void readMetadata();
    void readTrack();
    void readSegment();
    void readPoint();
    /** Looks for the heart rate in an extensions element, `depth` levels below it at the most. */
    void readExtensions(int depth);
    ActivityFileResult result() const;

    QXmlStreamReader& m_xml;
    TrackTally m_tally;
    QString m_trackName;
    QString m_fileName;
    bool m_hasPoints = false;
};
