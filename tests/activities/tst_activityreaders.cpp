// The GPX and TCX readers: tracks written here, TCX files that gpsbabel makes of them, a
// multi-lap TCX fixture, and distances checked against GeographicLib's own GeodSolve.

#include "activitytestkit.h"
#include "scratchdirectory.h"

#include "data/activityfile.h"
#include "data/isotime.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace ActivityTestKit;

namespace {

/** The lengths of the geodesics between consecutive points, summed, as GeodSolve computes them. */
double geodSolveDistance(const std::vector<TrackPoint>& points)
{
    // GeodSolve gets one line per leg, "lat1 lon1 lat2 lon2", so n points make n - 1 lines.
    // Starting at 1 instead of counting to size() - 1 keeps an empty vector from wrapping the
    // unsigned bound.
    QByteArray input;
    for (std::size_t i = 1; i < points.size(); ++i)
        input += QByteArray::number(points[i - 1].latitude, 'f', 7) + ' ' + QByteArray::number(points[i - 1].longitude, 'f', 7) + ' '
            + QByteArray::number(points[i].latitude, 'f', 7) + ' ' + QByteArray::number(points[i].longitude, 'f', 7) + '\n';
    QProcess process;
    // With -i each input line is an inverse problem: two points in, the azimuths at both ends and
    // the length between them out. -p 9 prints enough decimals for the callers' tolerance of 1e-6
    // m.
    process.start(QStringLiteral("GeodSolve"), {QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("9")});
    process.write(input);
    // GeodSolve reads until its input ends. Were the channel left open, it would go on waiting and
    // the call below would run into its 60 seconds.
    process.closeWriteChannel();
    // A failure gives a length no track can have, so the callers' comparisons fail on it: even a
    // distance of 0 is a whole metre away from -1.
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return -1.0;
    double metres = 0.0;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        // The third column is the length in metres; the two before it are azimuths. The empty
        // piece after the last newline splits into a single column and is passed over here.
        if (columns.size() == 3)
            metres += columns[2].toDouble();
    }
    return metres;
}

} // namespace

// Qt Test runs each private slot as a test of its own, after initTestCase, and calls a slot once
// per row where a _data slot of the same name fills a table. Most slots write a track into the
// scratch directory, read it with ActivityFile::read and compare the activity with figures worked
// out from the track's own start, step and count.
class TestActivityReaders final : public QObject {
    Q_OBJECT

private:
    // Shared by all the slots, so each writes under file names of its own; only refused.gpx is
    // written again, once for each row of its table. The name missing.gpx has to stay unused,
    // since a test counts on its absence.
    ScratchDirectory m_scratch;

    /** The TCX file of activities that gpsbabel makes of the GPX `gpxBytes`. */
    QString tcxByGpsbabel(const QString& name, const QByteArray& gpxBytes)
    {
        const QString source = writeIn(m_scratch, name + QStringLiteral(".gpx"), gpxBytes);
        const QString target = m_scratch.path(name + QStringLiteral(".tcx"));
        // course=0 makes gpsbabel write activities; without it the same format writes courses,
        // which the reader refuses (see refusedTcx). The returned text is empty on success.
        const QString complaint = convertGpx(source, QStringLiteral("gtrnctr,course=0,sport=Running"), target);
        // QVERIFY2 returns without a value and so cannot stand in a function that returns a
        // QString; qFatal ends the whole test program instead.
        if (!complaint.isEmpty())
            qFatal("%s", qPrintable(complaint));
        return target;
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase keeps every other slot from running, so a missing tool is
        // reported once, here, and not as a string of odd mismatches.
        QVERIFY2(hasGpsbabel(), "gpsbabel is not installed: tools/install-deps installs it");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("GeodSolve")).isEmpty(),
                 "GeodSolve is not installed: tools/install-deps installs geographiclib-tools");
        // The tests run with TZ=XST+5 (see CMakeLists.txt), five hours behind UTC all year.
        QCOMPARE(utc(2026, 3, 12, 12, 0).toLocalTime().offsetFromUtc(), -5 * 3600);
    }

    void isoTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected"); // -1: refused
        const qint64 seven = utc(2026, 3, 12, 7, 0).toMSecsSinceEpoch();
        QTest::newRow("utc") << "2026-03-12T07:00:00Z" << seven;
        QTest::newRow("fraction") << "2026-03-12T07:00:00.250Z" << seven + 250;
        // Digits beyond the milliseconds are accepted and dropped: .1234567 s is 123.4567 ms and
        // gives 123.
        QTest::newRow("long fraction") << "2026-03-12T07:00:00.1234567Z" << seven + 123;
        // Qt's own ISO parsing takes such a text as local time, which in the zone of these tests
        // would be 12:00 UTC, five hours off.
        QTest::newRow("no offset is utc") << "2026-03-12T07:00:00" << seven;
        // The offset is subtracted: 08:30 less 1:30 is 07:00 UTC. In the next row 02:00 less minus
        // five hours is 07:00 as well.
        QTest::newRow("offset east") << "2026-03-12T08:30:00+01:30" << seven;
        QTest::newRow("offset west, no colon") << "2026-03-12T02:00:00-0500" << seven;
        QTest::newRow("blanks around") << "  2026-03-12T07:00:00Z\n" << seven;
        QTest::newRow("leap day") << "2024-02-29T00:00:00Z" << utc(2024, 2, 29, 0, 0).toMSecsSinceEpoch();
        // 2026 is no leap year, so the day must be refused and not carried over into 1 March.
        QTest::newRow("not a day") << "2026-02-29T07:00:00Z" << qint64{-1};
        QTest::newRow("hour 24") << "2026-03-12T24:00:00Z" << qint64{-1};
        QTest::newRow("date only") << "2026-03-12" << qint64{-1};
        QTest::newRow("letters") << "2026-03-12T07:0a:00Z" << qint64{-1};
        QTest::newRow("trailing text") << "2026-03-12T07:00:00Zulu" << qint64{-1};
        QTest::newRow("empty") << "" << qint64{-1};
    }

    void isoTimes()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        const std::optional<qint64> parsed = IsoTime::utcMilliseconds(text);
        // A refused text comes back as an empty optional and is mapped to -1 to match the table.
        // No row expects the real time -1, a millisecond before 1970.
        QCOMPARE(parsed.value_or(-1), expected);
    }

    void gpxRunWithHeartRate()
    {
        // 601 points are 600 steps: at 3 seconds each they last 1800 s, and at 0.0001 degrees each
        // they cover 0.06 degrees of latitude.
        const std::vector<TrackPoint> points = northwardRun(utc(2026, 3, 12, 7, 0), 601, 51.5, -0.1, 0.0001, 3, 140);
        const ActivityFileResult result = ActivityFile::read(writeIn(m_scratch, QStringLiteral("hr.gpx"), gpx(points, QStringLiteral("River loop"))));
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        QCOMPARE(result.activities.size(), std::size_t{1});
        const Activity& activity = result.activities.front();
        QCOMPARE(activity.start, utc(2026, 3, 12, 7, 0));
        // QDateTime's comparison looks at the instant alone, so a start in local time would pass
        // the line above; the time spec needs its own check.
        QCOMPARE(activity.start.timeSpec(), Qt::UTC);
        QCOMPARE(activity.elapsedSeconds, 1800);
        QCOMPARE(activity.averageHeartRate, std::optional<int>(142)); // 140 + 0..4, evenly
        QCOMPARE(activity.name, QStringLiteral("River loop"));
        QCOMPARE(activity.path, result.path);
        // The reader must agree with GeodSolve to a micrometre. The coarse check after it rests on
        // a figure that comes from neither of the two.
        QVERIFY(std::abs(activity.distanceMetres - geodSolveDistance(points)) < 1e-6);
        QVERIFY(std::abs(activity.distanceMetres - 6678.5) < 5.0); // 0.06 degrees of latitude
    }

    void gpxWithoutHeartRate()
    {
        const std::vector<TrackPoint> points = northwardRun(utc(2026, 3, 12, 7, 0), 10);
        // The upper-case extension is deliberate: the kind of file is to be recognised whatever
        // the case of its name.
        const ActivityFileResult result = ActivityFile::read(writeIn(m_scratch, QStringLiteral("nohr.GPX"), gpx(points)));
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        QCOMPARE(result.activities.front().averageHeartRate, std::nullopt);
        QCOMPARE(result.activities.front().name, QString());
        QCOMPARE(result.activities.front().elapsedSeconds, 9);
    }

    void gpxWithPauses()
    {
        // Two segments, five minutes apart: the time runs on through the pause, the distance
        // goes from each point to the next, across the gap too.
        const std::vector<TrackPoint> first = northwardRun(utc(2026, 3, 12, 7, 0), 61, 51.5, -0.1, 0.0001, 5);
        // The first segment ends at 07:05 and latitude 51.506, this one starts at 07:10 and
        // 51.507. The gap is some 111 m, so a reader that left it out would miss the sum over all
        // the points by far more than the tolerance.
        const std::vector<TrackPoint> second = northwardRun(utc(2026, 3, 12, 7, 10), 61, 51.507, -0.1, 0.0001, 5);
        std::vector<TrackPoint> all = first;
        all.insert(all.end(), second.begin(), second.end());
        const ActivityFileResult result = ActivityFile::read(writeIn(m_scratch, QStringLiteral("pauses.gpx"), gpx({first, second})));
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        QCOMPARE(result.activities.front().elapsedSeconds, 15 * 60); // 07:00 to 07:15, the pause from 07:05 to 07:10 included
        QVERIFY(std::abs(result.activities.front().distanceMetres - geodSolveDistance(all)) < 1e-6);
    }

    void gpxDistanceMatchesGeodSolveOnALongTrack()
    {
        // A loop across a degree of longitude at high latitude, where a sphere is off by tenths of a per cent.
        std::vector<TrackPoint> points;
        // 200 steps of 1/31.8 radian are about one full turn of the sine: latitude swings between
        // 69.45 and 69.85 while longitude goes from 18.9 to 19.9, so the legs run in many
        // directions and not just north.
        for (int i = 0; i <= 200; ++i)
            points.push_back(TrackPoint{.latitude = 69.65 + 0.2 * std::sin(i / 31.8), .longitude = 18.9 + i * 0.005,
                                        .time = utc(2026, 6, 1, 10, 0).addSecs(i * 10)});
        const ActivityFileResult result = ActivityFile::read(writeIn(m_scratch, QStringLiteral("tromso.gpx"), gpx(points)));
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        const double expected = geodSolveDistance(points);
        // Stops at the -1 of a failed GeodSolve run, or at a sum that lacks most legs, before the
        // two distances are compared.
        QVERIFY(expected > 40'000.0);
        QVERIFY2(std::abs(result.activities.front().distanceMetres - expected) < 1e-6,
                 qPrintable(QStringLiteral("%1 against %2").arg(result.activities.front().distanceMetres, 0, 'f', 9).arg(expected, 0, 'f', 9)));
    }

    void gpxCrossingMidnightUtc()
    {
        // 23:40 UTC on 12 March is 18:40 on 12 March five hours behind; 02:30 UTC on the 13th is still the 12th there.
        const ActivityFileResult late = ActivityFile::read(
            writeIn(m_scratch, QStringLiteral("late.gpx"), gpx(northwardRun(utc(2026, 3, 12, 23, 40), 41, 51.5, -0.1, 0.0001, 60))));
        QVERIFY2(late.isRead(), qPrintable(late.problem));
        // The run ends at 00:20 UTC on the 13th, yet both dates are those of its start.
        QCOMPARE(late.activities.front().start.date(), QDate(2026, 3, 12));
        QCOMPARE(late.activities.front().localDate, QDate(2026, 3, 12));
        QCOMPARE(late.activities.front().elapsedSeconds, 40 * 60);
        const ActivityFileResult early = ActivityFile::read(
            writeIn(m_scratch, QStringLiteral("early.gpx"), gpx(northwardRun(utc(2026, 3, 13, 2, 30), 10))));
        QCOMPARE(early.activities.front().start.date(), QDate(2026, 3, 13));
        // 02:30 UTC is 21:30 the evening before in the tests' zone, so the UTC date and the local
        // date must differ here.
        QCOMPARE(early.activities.front().localDate, QDate(2026, 3, 12));
    }

    void refusedGpx_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        std::vector<TrackPoint> timeless = northwardRun(utc(2026, 3, 12, 7, 0), 5);
        // The points keep their positions, so the refusal can only come from the missing times.
        for (TrackPoint& point : timeless)
            point.time.reset();
        QTest::newRow("no times") << gpx(timeless) << "no time in this file";
        QTest::newRow("no track") << QByteArray("<gpx version=\"1.1\"><wpt lat=\"1\" lon=\"2\"/></gpx>") << "no track in this file";
        QTest::newRow("another XML") << QByteArray("<?xml version=\"1.0\"?><kml><Document/></kml>") << "not a GPX file";
        // The start of a FIT file under a .gpx name: the extension chooses the reader, and that
        // reader then refuses the content.
        QTest::newRow("not XML") << QByteArray("\x0e\x10\x08\x1b.FIT garbage", 17) << "not a GPX file";
        QTest::newRow("empty") << QByteArray() << "not a GPX file";
        const QByteArray whole = gpx(northwardRun(utc(2026, 3, 12, 7, 0), 5));
        // Half the file still holds the opening gpx element, so it is known as GPX and reported as
        // damaged, not as something else.
        QTest::newRow("cut short") << whole.left(whole.size() / 2) << "GPX file damaged";
    }

    void refusedGpx()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const ActivityFileResult result = ActivityFile::read(writeIn(m_scratch, QStringLiteral("refused.gpx"), bytes));
        QVERIFY(!result.isRead());
        QVERIFY(result.activities.empty());
        // Only the opening words are compared; a message may go on with details.
        QVERIFY2(result.problem.startsWith(problem), qPrintable(result.problem));
    }

    void tcxOfGpsbabelWithHeartRate()
    {
        const std::vector<TrackPoint> points = northwardRun(utc(2026, 3, 12, 7, 0), 301, 51.5, -0.1, 0.0001, 4, 150);
        const ActivityFileResult result = ActivityFile::read(tcxByGpsbabel(QStringLiteral("babel-hr"), gpx(points)));
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        QCOMPARE(result.activities.size(), std::size_t{1});
        const Activity& activity = result.activities.front();
        QCOMPARE(activity.start, utc(2026, 3, 12, 7, 0));
        QCOMPARE(activity.elapsedSeconds, 1200);
        // The points' heart rates, averaged here, not the lap's rounded average.
        QCOMPARE(activity.averageHeartRate, std::optional<int>(152));
        // gpsbabel's own distance, to the centimetre it writes; its formula is not GeographicLib's.
        QVERIFY(std::abs(activity.distanceMetres - geodSolveDistance(points)) < 0.005 * activity.distanceMetres);
    }

    void tcxOfGpsbabelWithoutHeartRateAndTwoActivities()
    {
        // gpsbabel writes one activity a track; a GPX of two tracks becomes two activities.
        QByteArray twoTracks = gpx(northwardRun(utc(2026, 3, 12, 7, 0), 61, 51.5, -0.1, 0.0001, 10));
        const QByteArray evening = gpx(northwardRun(utc(2026, 3, 12, 18, 0), 31, 51.5, -0.1, 0.0002, 20));
        const qsizetype trackStart = evening.indexOf("<trk>");
        // Everything from the second file's first trk up to its closing tag goes in before the
        // closing tag of the first, so the result has one gpx root with two tracks.
        twoTracks.insert(twoTracks.indexOf("</gpx>"), evening.mid(trackStart, evening.indexOf("</gpx>") - trackStart));
        const ActivityFileResult result = ActivityFile::read(tcxByGpsbabel(QStringLiteral("babel-two"), twoTracks));
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        QCOMPARE(result.activities.size(), std::size_t{2});
        QCOMPARE(result.activities[0].elapsedSeconds, 600);
        QCOMPARE(result.activities[1].start, utc(2026, 3, 12, 18, 0));
        // 30 steps of 20 s last as long as the first track's 60 steps of 10 s; it is the 18:00
        // start that tells the two activities apart.
        QCOMPARE(result.activities[1].elapsedSeconds, 600);
        QCOMPARE(result.activities[1].averageHeartRate, std::nullopt);
        // 30 steps of 0.0002 degrees at 111,257 m a degree are about 667.5 m.
        QVERIFY(std::abs(result.activities[1].distanceMetres - 30 * 0.0002 * 111'257.0) < 20.0);
    }

    void tcxWithManyLaps()
    {
        const ActivityFileResult result = ActivityFile::read(QFINDTESTDATA("data/multilap.tcx"));
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        const Activity& activity = result.activities.front();
        QCOMPARE(activity.start, utc(2026, 3, 12, 7, 0));
        // The sum is 1500.5 and is rounded once, at the end. Rounding each lap first would give
        // 600 + 500 + 400 = 1500.
        QCOMPARE(activity.elapsedSeconds, 1501); // 600 + 500.25 + 400.25, rounded
        QCOMPARE(activity.distanceMetres, 5010.0);
        QCOMPARE(activity.averageHeartRate, std::optional<int>(155));
    }

    void tcxWithoutLapDistance()
    {
        const ActivityFileResult result = ActivityFile::read(QFINDTESTDATA("data/nolapdistance.tcx"));
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        QCOMPARE(result.activities.front().start, utc(2026, 3, 12, 7, 0, 5));
        QCOMPARE(result.activities.front().elapsedSeconds, 1200);
        QCOMPARE(result.activities.front().distanceMetres, 4321.5);
    }

    void refusedTcx()
    {
        // gpsbabel's default TCX is a course: a route to follow, not an activity done.
        const QString source = writeIn(m_scratch, QStringLiteral("course.gpx"), gpx(northwardRun(utc(2026, 3, 12, 7, 0), 20)));
        const QString course = m_scratch.path(QStringLiteral("course.tcx"));
        // No course=0 here, unlike in tcxByGpsbabel. An empty text means that the conversion
        // worked, so the refusal below is the reader's own.
        QCOMPARE(convertGpx(source, QStringLiteral("gtrnctr"), course), QString());
        QCOMPARE(ActivityFile::read(course).problem, QStringLiteral("no activity in this file, only courses"));
        QCOMPARE(ActivityFile::read(writeIn(m_scratch, QStringLiteral("other.tcx"), gpx(northwardRun(utc(2026, 3, 12, 7, 0), 3)))).problem,
                 QStringLiteral("not a TCX file"));
        // The lap has a duration but neither a start time nor any trackpoint: 60 seconds without a
        // moment to place them at are not enough for an activity.
        const QByteArray timeless = "<TrainingCenterDatabase><Activities><Activity><Lap><TotalTimeSeconds>60</TotalTimeSeconds>"
                                    "</Lap></Activity></Activities></TrainingCenterDatabase>";
        QCOMPARE(ActivityFile::read(writeIn(m_scratch, QStringLiteral("timeless.tcx"), timeless)).problem, QStringLiteral("no time in this file"));
    }

    void filesThatAreNoActivities()
    {
        // Neither a GPX, a TCX nor a FIT name, so the message lists the kinds that can be read.
        QCOMPARE(ActivityFile::read(writeIn(m_scratch, QStringLiteral("notes.txt"), "a note")).problem,
                 QStringLiteral("not an activity file (GPX, TCX or FIT)"));
        QVERIFY(ActivityFile::read(m_scratch.path(QStringLiteral("missing.gpx"))).problem.startsWith(QStringLiteral("could not be opened")));
    }
};

// Makes a QCoreApplication without any GUI, so the tests run without a display. The moc output is
// included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestActivityReaders)
#include "tst_activityreaders.moc"
