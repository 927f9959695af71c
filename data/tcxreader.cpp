/*
 * Pulls activities out of the XML in one forward pass, with a function for each level of nesting
 * from the document down to a trackpoint. Each of them is entered on its element's start tag and
 * returns once the matching end tag is consumed, so every child must be read or skipped before the
 * loop goes on. Lap totals and point data gather in two objects local to one activity, which
 * activityOf then merges. An XML error ends all the loops, so it is looked at once, after the
 * walk.
 */
#include "data/tcxreader.h"

#include "data/isotime.h"

#include <QIODevice>
#include <QXmlStreamReader>

TcxReader::TcxReader(QXmlStreamReader& xml)
    : m_xml(xml)
{
}

ActivityFileResult TcxReader::read(QIODevice& device)
{
    QXmlStreamReader xml(&device);
    // An empty file, or one that is not XML at all, fails here too and gets this message rather
    // than the one for damage.
    if (!xml.readNextStartElement() || xml.name() != u"TrainingCenterDatabase")
        return ActivityFileResult::refused(QStringLiteral("not a TCX file"));
    TcxReader reader(xml);
    reader.readDocument();
    // Checked before result(), since activities completed ahead of the error are already collected
    // and a truncated file would otherwise pass as whole.
    if (xml.hasError())
        return ActivityFileResult::refused(QStringLiteral("TCX file damaged: %1 on line %2").arg(xml.errorString()).arg(xml.lineNumber()));
    return reader.result();
}

void TcxReader::readDocument()
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"Activities") {
            readActivities();
        } else {
            m_hasCourse = m_hasCourse || m_xml.name() == u"Courses";
            m_xml.skipCurrentElement();
        }
    }
}

void TcxReader::readActivities()
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"Activity")
            readActivity();
        else
            m_xml.skipCurrentElement();
    }
}

void TcxReader::readActivity()
{
    // Set even if no start is found below, so that result() can tell an activity without a time
    // from a file without activities.
    m_hasActivityElement = true;
    Laps laps;
    TrackTally tally;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"Id")
            laps.id = IsoTime::utcMilliseconds(m_xml.readElementText());
        else if (m_xml.name() == u"Lap")
            readLap(laps, tally);
        else
            m_xml.skipCurrentElement();
    }
    if (std::optional<Activity> activity = activityOf(laps, tally))
        m_activities.push_back(*activity);
}

void TcxReader::readLap(Laps& laps, TrackTally& tally)
{
    // The attribute has to be read before the loop moves the reader off the Lap tag. A lap whose
    // start is unreadable leaves the place to the next one.
    if (!laps.firstStart)
        laps.firstStart = IsoTime::utcMilliseconds(m_xml.attributes().value(QLatin1StringView("StartTime")));
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"TotalTimeSeconds") {
            // A total of 0 still counts as given and overrides the points' times; negative numbers
            // and NaN fail the comparison.
            if (const std::optional<double> seconds = readNumber(); seconds && *seconds >= 0.0) {
                laps.seconds += *seconds;
                laps.hasSeconds = true;
            }
        } else if (m_xml.name() == u"DistanceMeters") {
            // This is the length of one lap, so laps add up: 1000 and 1000 give 2000. The element
            // of the same name in a trackpoint is a running distance and replaces the one before.
            if (const std::optional<double> metres = readNumber(); metres && *metres >= 0.0)
                laps.metres += *metres;
        } else if (m_xml.name() == u"Track") {
            readTrack(tally);
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void TcxReader::readTrack(TrackTally& tally)
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"Trackpoint")
            readTrackpoint(tally);
        else
            m_xml.skipCurrentElement();
    }
}

void TcxReader::readTrackpoint(TrackTally& tally)
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"Time") {
            if (const std::optional<qint64> time = IsoTime::utcMilliseconds(m_xml.readElementText()))
                tally.addTime(*time);
        } else if (m_xml.name() == u"Position") {
            readPosition(tally);
        } else if (m_xml.name() == u"DistanceMeters") {
            if (const std::optional<double> metres = readNumber())
                tally.setRecordedDistance(*metres);
        } else if (m_xml.name() == u"HeartRateBpm") {
            readHeartRate(tally);
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void TcxReader::readPosition(TrackTally& tally)
{
    std::optional<double> latitude;
    std::optional<double> longitude;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"LatitudeDegrees")
            latitude = readNumber();
        else if (m_xml.name() == u"LongitudeDegrees")
            longitude = readNumber();
        else
            m_xml.skipCurrentElement();
    }
    // Half a position is dropped, so the next full one is measured from the last full one.
    if (latitude && longitude)
        tally.addPosition(*latitude, *longitude);
}

void TcxReader::readHeartRate(TrackTally& tally)
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"Value")
            m_xml.skipCurrentElement();
        else if (const std::optional<double> beats = readNumber())
            tally.addHeartRate(*beats);
    }
}

// Consumes the element whether or not its text is a number. A child element inside it raises an
// XML error, which makes read() refuse the file.
std::optional<double> TcxReader::readNumber()
{
    bool read = false;
    const double value = m_xml.readElementText().trimmed().toDouble(&read);
    return read ? std::optional<double>(value) : std::nullopt;
}

std::optional<Activity> TcxReader::activityOf(const Laps& laps, const TrackTally& tally)
{
    const std::optional<qint64> start = laps.id ? laps.id : laps.firstStart ? laps.firstStart : tally.firstTime();
    if (!start)
        return std::nullopt;
    // The points' own start is overwritten below, but their duration stays unless laps gave one:
    // it runs from first to last point, not from the Id.
    Activity activity = tally.hasTime() ? tally.activity() : Activity{};
    const Activity started = activityStartingAt(*start);
    activity.start = started.start;
    activity.localDate = started.localDate;
    if (laps.hasSeconds)
        activity.elapsedSeconds = roundedSeconds(laps.seconds);
    // Laps that sum to 0 count as giving no distance, unlike their seconds.
    activity.distanceMetres = laps.metres > 0.0 ? laps.metres : tally.distanceMetres();
    activity.averageHeartRate = tally.averageHeartRate();
    return activity;
}

ActivityFileResult TcxReader::result() const
{
    if (!m_activities.empty())
        return ActivityFileResult{.activities = m_activities};
    // Tested before courses, so a file with both an undated activity and courses reports the
    // missing time.
    if (m_hasActivityElement)
        return ActivityFileResult::refused(QStringLiteral("no time in this file"));
    if (m_hasCourse)
        return ActivityFileResult::refused(QStringLiteral("no activity in this file, only courses"));
    return ActivityFileResult::refused(QStringLiteral("no activity in this file"));
}
