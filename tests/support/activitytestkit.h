#pragma once

// Activity files for the tests of the activity readers and imports: GPX tracks written here, and
// the FIT and TCX files that gpsbabel, a converter that is not ours, makes of them.

#include "data/logstore.h"
#include "scratchdirectory.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ActivityTestKit {

inline QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

struct TrackPoint {
    double latitude = 0.0;
    double longitude = 0.0;
    /** None: the point has no time. */
    std::optional<QDateTime> time;
    std::optional<int> heartRate;
};

/**
 * `count` points from (`latitude`, `longitude`) northwards, `degreesApart` of latitude and
 * `secondsApart` seconds after each other, starting at `start` (UTC); each with `heartRate`
 * plus its index modulo 5 when one is given.
 */
inline std::vector<TrackPoint> northwardRun(const QDateTime& start, int count, double latitude = 51.5, double longitude = -0.1,
                                            double degreesApart = 0.0001, int secondsApart = 1,
                                            std::optional<int> heartRate = std::nullopt)
{
    std::vector<TrackPoint> points;
    for (int i = 0; i < count; ++i) {
        TrackPoint point{.latitude = latitude + i * degreesApart, .longitude = longitude, .time = start.addSecs(qint64{i} * secondsApart)};
        if (heartRate)
            point.heartRate = *heartRate + i % 5;
        points.push_back(point);
    }
    return points;
}

/** A GPX 1.1 file of one track named `name` whose segments are `segments`. */
inline QByteArray gpx(const std::vector<std::vector<TrackPoint>>& segments, const QString& name = {})
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.1\" creator=\"tests\" xmlns=\"http://www.topografix.com/GPX/1/1\""
                      " xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\">\n<trk>\n";
    if (!name.isEmpty())
        text += "<name>" + name.toHtmlEscaped().toUtf8() + "</name>\n";
    for (const std::vector<TrackPoint>& segment : segments) {
        text += "<trkseg>\n";
        for (const TrackPoint& point : segment) {
            text += "<trkpt lat=\"" + QByteArray::number(point.latitude, 'f', 7) + "\" lon=\"" + QByteArray::number(point.longitude, 'f', 7) + "\">";
            if (point.time)
                text += "<time>" + point.time->toUTC().toString(Qt::ISODate).toLatin1() + "</time>";
            if (point.heartRate)
                text += "<extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>" + QByteArray::number(*point.heartRate)
                    + "</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions>";
            text += "</trkpt>\n";
        }
        text += "</trkseg>\n";
    }
    return text + "</trk>\n</gpx>\n";
}

inline QByteArray gpx(const std::vector<TrackPoint>& points, const QString& name = {})
{
    return gpx(std::vector<std::vector<TrackPoint>>{points}, name);
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/** Writes `bytes` to the file `name` of `directory`, ending the test program when it cannot; returns its path. */
inline QString writeIn(const ScratchDirectory& directory, const QString& name, const QByteArray& bytes)
{
    const QString path = directory.path(name);
    if (!writeFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** Whether gpsbabel, which the tests need, is installed (tools/install-deps installs it). */
inline bool hasGpsbabel()
{
    return !QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty();
}

/**
 * Converts the GPX file `source` with gpsbabel into `format` ("garmin_fit", or "gtrnctr,course=0"
 * for a TCX of activities) at `target`; returns gpsbabel's complaint, empty when it succeeded.
 */
inline QString gpsbabel(const QString& inputFormat, const QString& source, const QString& outputFormat, const QString& target)
{
    QProcess process;
    process.start(QStringLiteral("gpsbabel"), {QStringLiteral("-t"), QStringLiteral("-i"), inputFormat, QStringLiteral("-f"), source,
                                               QStringLiteral("-o"), outputFormat, QStringLiteral("-F"), target});
    if (!process.waitForFinished(60'000))
        return QStringLiteral("gpsbabel did not finish: ") + process.errorString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("gpsbabel failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return {};
}

inline QString convertGpx(const QString& source, const QString& outputFormat, const QString& target)
{
    return gpsbabel(QStringLiteral("gpx"), source, outputFormat, target);
}

/** The live performances of the log open in `store`, in record order: "2026-04-01 Canal 1800 152" (date, route, seconds, bpm) each. */
inline QStringList performanceLines(const LogStore& store)
{
    QStringList lines;
    store.performances()->forEachLive(0, store.performances()->count(), [&](std::uint32_t, const Performance& performance) {
        const std::optional<Route> route = store.findRouteByNumber(performance.routeNumber);
        lines.append(QStringLiteral("%1-%2-%3 %4 %5 %6")
                         .arg(performance.date.year)
                         .arg(performance.date.month, 2, 10, QLatin1Char('0'))
                         .arg(performance.date.day, 2, 10, QLatin1Char('0'))
                         .arg(route ? route->name : QStringLiteral("?"))
                         .arg(performance.time.totalSeconds())
                         .arg(performance.heartRate));
        return true;
    });
    return lines;
}

} // namespace ActivityTestKit
