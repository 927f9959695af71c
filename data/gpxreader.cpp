/*
 * Turns a GPX stream into one activity or a refusal, in a single pass that builds no document
 * tree. The readers nest as the elements do, and positions, times and heart rates go into one
 * tally shared by all tracks and segments. They also share one parser, so each must consume
 * exactly the element it was called on and leave the parser at its end tag, where the caller's
 * loop goes on. The outcome is decided only after the walk.
 */
#include "data/gpxreader.h"

#include "data/isotime.h"

#include <QIODevice>
#include <QXmlStreamReader>

namespace {

/** How deep below a point's extensions the heart rate may be: TrackPointExtension/hr is two. */
constexpr int kExtensionDepth = 4;

} // namespace

GpxReader::GpxReader(QXmlStreamReader& xml)
    : m_xml(xml)
{
}

ActivityFileResult GpxReader::read(QIODevice& device)
{
    QXmlStreamReader xml(&device);
    if (!xml.readNextStartElement() || xml.name() != u"gpx")
        return ActivityFileResult::refused(QStringLiteral("not a GPX file"));
    GpxReader reader(xml);
    reader.readDocument();
    // The loops end on a parse error just as they do at an end tag, so the error is looked for
    // here. It comes before result(), so a file cut off halfway is refused even though points were
    // already read.
    if (xml.hasError())
        return ActivityFileResult::refused(QStringLiteral("GPX file damaged: %1 on line %2").arg(xml.errorString()).arg(xml.lineNumber()));
    return reader.result();
}

void GpxReader::readDocument()
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"trk")
            readTrack();
        else if (m_xml.name() == u"metadata")
            readMetadata();
        else if (m_xml.name() == u"name" && m_fileName.isEmpty()) // GPX 1.0 names the file here
            m_fileName = m_xml.readElementText().simplified();
        else
            m_xml.skipCurrentElement();
    }
}

void GpxReader::readMetadata()
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"name" && m_fileName.isEmpty())
            m_fileName = m_xml.readElementText().simplified();
        else
            m_xml.skipCurrentElement();
    }
}

void GpxReader::readTrack()
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"trkseg")
            readSegment();
        else if (m_xml.name() == u"name" && m_trackName.isEmpty())
            m_trackName = m_xml.readElementText().simplified();
        else
            m_xml.skipCurrentElement();
    }
}

void GpxReader::readSegment()
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"trkpt")
            readPoint();
        else
            m_xml.skipCurrentElement();
    }
}

void GpxReader::readPoint()
{
    // Set even for a point without usable coordinates, so that result() can tell a file without
    // points from one whose points have no time.
    m_hasPoints = true;
    // The attributes belong to the current start element, so they are taken before the loop below
    // moves the parser on.
    const QXmlStreamAttributes attributes = m_xml.attributes();
    bool latitudeRead = false;
    bool longitudeRead = false;
    const double latitude = attributes.value(QLatin1StringView("lat")).toDouble(&latitudeRead);
    const double longitude = attributes.value(QLatin1StringView("lon")).toDouble(&longitudeRead);
    // Both coordinates must parse for the position to count, but the point's time and heart rate
    // are still read without them.
    if (latitudeRead && longitudeRead)
        m_tally.addPosition(latitude, longitude);
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"time") {
            if (const std::optional<qint64> time = IsoTime::utcMilliseconds(m_xml.readElementText()))
                m_tally.addTime(*time);
        } else if (m_xml.name() == u"extensions") {
            readExtensions(kExtensionDepth);
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void GpxReader::readExtensions(int depth)
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"hr") {
            bool read = false;
            const double beats = m_xml.readElementText().trimmed().toDouble(&read);
            if (read)
                m_tally.addHeartRate(beats);
        } else if (depth > 0) {
            // An element of another name may wrap the heart rate, so it is entered with one level
            // less to go; this bounds the recursion however deeply a file nests its extensions.
            readExtensions(depth - 1);
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

ActivityFileResult GpxReader::result() const
{
    if (!m_hasPoints)
        return ActivityFileResult::refused(QStringLiteral("no track in this file"));
    if (!m_tally.hasTime())
        return ActivityFileResult::refused(QStringLiteral("no time in this file"));
    Activity activity = m_tally.activity();
    activity.name = m_trackName.isEmpty() ? m_fileName : m_trackName;
    return ActivityFileResult{.activities = {activity}};
}
