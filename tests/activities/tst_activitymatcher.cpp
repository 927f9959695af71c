// Planning an import of activities: the nearest route within the tolerance, new routes shared by
// later activities, their names, the activities already in the log or twice in the import, and
// the search of folders; last, a season of files of three kinds read and planned from one folder.

#include "activitytestkit.h"
#include "scratchdirectory.h"

#include "data/activityfile.h"
#include "data/activityfolder.h"
#include "data/activitymatcher.h"
#include "data/performancesfile.h"
#include "data/routerecord.h"
#include "data/tracktally.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace ActivityTestKit;

namespace {

// Goes through a RouteRecord, the form in which a route is saved, so the name and distance get the
// conversions of Route::fromRecord. The number is what placeOfLast later looks up, so it must
// differ within one list.
Route route(quint16 number, const char* name, float distance)
{
    RouteRecord record;
    record.setNameText(QString::fromUtf8(name));
    record.distance = distance;
    return Route::fromRecord(record, number);
}

// Hill loop and River loop lie only 2 % apart, so at a tolerance of 3 % a run between them fits
// both and the nearer has to win. Long run is far from either.
std::vector<Route> kilometreRoutes()
{
    return {route(0, "Hill loop", 5.0f), route(1, "River loop", 5.1f), route(2, "Long run", 10.0f)};
}

// The distance is in metres whatever unit the matcher plans in. With no name, a new route is
// called after the date, as in "Run 12 Mar 2026". The path is the same for all, so no test can
// tell activities apart by it.
Activity activity(const QDateTime& start, int seconds, double metres, const QString& name = {})
{
    Activity activity = activityStartingAt(start.toMSecsSinceEpoch());
    activity.elapsedSeconds = seconds;
    activity.distanceMetres = metres;
    activity.name = name;
    activity.path = QStringLiteral("/watch/run.fit");
    return activity;
}

ActivityFileResult fileOf(const std::vector<Activity>& activities)
{
    return ActivityFileResult{.path = QStringLiteral("/watch/run.fit"), .activities = activities};
}

/** Where the plan put its last activity: a route's name, "new NAME DISTANCE" or "skip: REASON". */
QString placeOfLast(const ActivityMatcher& matcher, const std::vector<Route>& routes)
{
    // back() needs a plan with at least one activity. A test whose file was refused has none and
    // must look at the plan itself.
    const ActivityMatch& match = matcher.plan().activities.back().match;
    switch (match.kind) {
    case ActivityMatch::Kind::Route:
        // The match holds the number of a route, not its place in the list, so `routes` must carry
        // the same numbers as the list given to the matcher.
        for (const Route& route : routes) {
            if (route.number == match.routeNumber)
                return route.name;
        }
        return QStringLiteral("unknown route");
    case ActivityMatch::Kind::NewRoute: {
        // newRoute is an index into the plan's new routes, and at() throws if it lies outside
        // them. Activities that share a new route hold the same index.
        const ProposedRoute& proposed = matcher.plan().newRoutes.at(match.newRoute);
        // The default number format drops trailing zeros: 7.0 reads "7". It would show 21.0975 in
        // full, so the expected "21.1" also proves that the plan has already rounded the distance
        // to two decimals.
        return QStringLiteral("new %1 %2").arg(proposed.name).arg(proposed.distance);
    }
    case ActivityMatch::Kind::Skip:
        return QStringLiteral("skip: ") + match.skipReason;
    }
    return {};
}

} // namespace

class TestActivityMatcher final : public QObject {
    Q_OBJECT

private slots:
    void nearestRouteWithinTolerance_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QString>("place");
        // 5.08 km is 0.02 from River loop and 0.08 from Hill loop, both within 3 %. The next row
        // is the reverse: 5.04 is 0.04 from Hill loop and 0.06 from River loop.
        QTest::newRow("nearer the second of two") << 5080.0 << 0.03 << "River loop";
        QTest::newRow("nearer the first of two") << 5040.0 << 0.03 << "Hill loop";
        // 3 % of 5.1 is 0.153, so River loop reaches up to 5.253: 5.25 is inside and 5.26 outside.
        QTest::newRow("3 % over") << 5250.0 << 0.03 << "River loop";
        QTest::newRow("past 3 % over") << 5260.0 << 0.03 << "new Run 12 Mar 2026 5.26";
        // 4.85 is 0.15 below Hill loop, exactly 3 % of 5.0. The limit itself therefore still
        // matches, and the share is not taken of the activity's distance: 0.15 of 4.85 would be
        // 3.09 %.
        QTest::newRow("3 % under") << 4850.0 << 0.03 << "Hill loop";
        QTest::newRow("past 3 % under") << 4840.0 << 0.03 << "new Run 12 Mar 2026 4.84";
        QTest::newRow("far from all") << 21097.5 << 0.03 << "new Run 12 Mar 2026 21.1";
        // River loop reaches to 5.61 at 10 %, and at 0.4 away it is nearer than Hill loop at 0.5.
        QTest::newRow("a wider tolerance") << 5500.0 << 0.10 << "River loop";
        QTest::newRow("no tolerance, exact") << 10000.0 << 0.0 << "Long run";
    }

    void nearestRouteWithinTolerance()
    {
        QFETCH(double, metres);
        QFETCH(double, tolerance);
        QFETCH(QString, place);
        ActivityMatcher matcher(kilometreRoutes(), LoggedEfforts(), DistanceUnit::Kilometres, tolerance);
        matcher.add(fileOf({activity(utc(2026, 3, 12, 17, 0), 1500, metres)}));
        QCOMPARE(placeOfLast(matcher, kilometreRoutes()), place);
    }

    void distancesInMiles()
    {
        // The number 4 is not the route's index 0, so a match that confused the two would come out
        // as "unknown route".
        const std::vector<Route> routes = {route(4, "Park", 3.1f)};
        ActivityMatcher matcher(routes, LoggedEfforts(), DistanceUnit::Miles);
        matcher.add(fileOf({activity(utc(2026, 3, 12, 17, 0), 1500, 5000.0)})); // 3.107 miles
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("Park"));
        // 5200 m is 3.231 miles, past the 3.193 that 3 % over 3.1 allows. The new route takes the
        // activity's own name and a distance in miles.
        matcher.add(fileOf({activity(utc(2026, 3, 13, 17, 0), 1500, 5200.0, QStringLiteral("Tempo"))}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("new Tempo 3.23"));
    }

    void newRoutesAreSharedAndNamedApart()
    {
        // Far too short for the runs below: it is here for its name, which the first new route
        // would otherwise take.
        const std::vector<Route> routes = {route(0, "Morning Run", 3.0f)};
        ActivityMatcher matcher(routes, LoggedEfforts(), DistanceUnit::Kilometres);
        matcher.add(fileOf({activity(utc(2026, 3, 12, 7, 0), 2400, 7000.0, QStringLiteral("Morning Run"))}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("new Morning Run (2) 7"));
        // Within 3 % of the new route: onto it, though the first import has not stored it yet.
        matcher.add(fileOf({activity(utc(2026, 3, 14, 7, 0), 2460, 7150.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("new Morning Run (2) 7"));
        // 12 km is near neither 3 nor 7, and the activity has no name, so the date supplies one.
        matcher.add(fileOf({activity(utc(2026, 3, 15, 7, 0), 4000, 12000.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("new Run 15 Mar 2026 12"));
        // The same date gives the same name again, but 15 km is too far from 12 to share its
        // route. "Run 15 Mar 2026" already fills 15 characters; " (2)" needs four, which leaves
        // eleven, and the blank at the end of those is dropped.
        matcher.add(fileOf({activity(utc(2026, 3, 15, 18, 0), 4000, 15000.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("new Run 15 Mar (2) 15")); // cut to fit 15 characters
        matcher.add(fileOf({activity(utc(2026, 3, 16, 7, 0), 600, 1500.0, QStringLiteral("A name far longer than a route holds"))}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("new A name far long 1.5"));
        // The routes of 7, 12, 15 and 1.5 km. The run of 7.15 km added none.
        QCOMPARE(matcher.plan().newRoutes.size(), std::size_t{4});
        // A proposed name must be one that a route can store, cut and numbered as it is, or Import
        // could not save the route.
        for (const ProposedRoute& proposed : matcher.plan().newRoutes)
            QVERIFY2(Route::storedName(proposed.name).has_value(), qPrintable(proposed.name));
    }

    void activitiesWithoutDistanceGoByName()
    {
        // Nothing is near a distance of 0: the route a first import made is found by its name,
        // so that a second import of the same treadmill run finds it in the log.
        const std::vector<Route> routes = {route(7, "Run 12 Mar 2026", 0.0f)};
        ActivityMatcher matcher(routes, LoggedEfforts(), DistanceUnit::Kilometres);
        matcher.add(fileOf({activity(utc(2026, 3, 12, 7, 0), 1800, 0.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("Run 12 Mar 2026"));
        // No route is called "Run 20 Mar 2026" yet, so one is proposed with distance 0. The run at
        // 9:00 derives the same name and joins it, where two runs with unlike distances would get
        // names apart.
        matcher.add(fileOf({activity(utc(2026, 3, 20, 7, 0), 1800, 0.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("new Run 20 Mar 2026 0"));
        matcher.add(fileOf({activity(utc(2026, 3, 20, 9, 0), 1200, 0.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("new Run 20 Mar 2026 0"));
    }

    void activitiesInTheLogOrTwiceAreSkipped()
    {
        // Declared before the log, so it is destroyed after it and the folder outlives the file
        // open in it.
        ScratchDirectory scratch;
        PerformancesFile log;
        log.open(scratch.path(QStringLiteral("training.prf")));
        Performance logged;
        logged.date = Date{12, 3, 2026};
        logged.routeNumber = 1; // River loop
        // 25 minutes are the 1500 seconds of the activities below.
        logged.time = ElapsedTime{0, 25, 0};
        log.append(logged);
        // The efforts are gathered after the append, so that they include the performance just
        // stored.
        ActivityMatcher matcher(kilometreRoutes(), LoggedEfforts::of(log), DistanceUnit::Kilometres);
        const std::vector<Route> routes = kilometreRoutes();
        // 02:30 UTC on the 13th is the 12th here, five hours behind: the date of the log.
        matcher.add(fileOf({activity(utc(2026, 3, 13, 2, 30), 1500, 5100.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("skip: already in the log"));
        // 06:00 UTC is 01:00 on the 13th here. The route and the time are those of the log, but
        // the date is a day later, so the run goes in.
        matcher.add(fileOf({activity(utc(2026, 3, 13, 6, 0), 1500, 5100.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("River loop"));
        // 10 m shorter, yet still nearest to River loop. With route, date and time alike it counts
        // as the same run: the distance itself is not compared.
        matcher.add(fileOf({activity(utc(2026, 3, 13, 6, 0), 1500, 5090.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("skip: twice in this import"));
        // One second more is enough to make it another performance.
        matcher.add(fileOf({activity(utc(2026, 3, 13, 6, 0), 1501, 5100.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("River loop"));
        matcher.add(fileOf({activity(utc(2026, 3, 14, 6, 0), 3000, 8000.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("new Run 14 Mar 2026 8"));
        // A new route has no number in the log yet, and still its second run of the same date and
        // time is caught.
        matcher.add(fileOf({activity(utc(2026, 3, 14, 6, 0), 3000, 8000.0)}));
        QCOMPARE(placeOfLast(matcher, routes), QStringLiteral("skip: twice in this import"));
    }

    void timesAPerformanceCannotHold_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("place");
        QTest::newRow("none") << 0 << "skip: no elapsed time";
        // 9 x 3600 + 59 x 60 + 59 = 35999, the last second that fits. The distance in each row is
        // that of Long run, so only the time can cause a skip.
        QTest::newRow("9:59:59") << 35999 << "Long run";
        QTest::newRow("10:00:00") << 36000 << "skip: longer than 9:59:59, the longest time a performance holds";
    }

    void timesAPerformanceCannotHold()
    {
        QFETCH(int, seconds);
        QFETCH(QString, place);
        ActivityMatcher matcher(kilometreRoutes(), LoggedEfforts(), DistanceUnit::Kilometres);
        matcher.add(fileOf({activity(utc(2026, 3, 12, 7, 0), seconds, 10000.0)}));
        QCOMPARE(placeOfLast(matcher, kilometreRoutes()), place);
    }

    void unreadFilesAreListed()
    {
        ActivityMatcher matcher(kilometreRoutes(), LoggedEfforts(), DistanceUnit::Kilometres);
        // The result carries a reason and no activities. The path is added afterwards, and the
        // plan must keep it so that the file can be named to the user.
        ActivityFileResult damaged = ActivityFileResult::refused(QStringLiteral("FIT file damaged: checksum"));
        damaged.path = QStringLiteral("/watch/bad.fit");
        matcher.add(damaged);
        QVERIFY(matcher.plan().activities.empty());
        QCOMPARE(matcher.plan().unreadFiles.size(), std::size_t{1});
        QCOMPARE(matcher.plan().unreadFiles.front().path, QStringLiteral("/watch/bad.fit"));
    }

    void foldersAreSearchedBelow()
    {
        ScratchDirectory scratch;
        QDir root(scratch.path(QStringLiteral("watch")));
        QVERIFY(root.mkpath(QStringLiteral("2026/03")));
        // Suffixes in mixed case count. The file called plain "fit" has no suffix and must be left
        // out, like the note and the photo.
        for (const char* name : {"a.gpx", "B.FIT", "2026/c.Tcx", "2026/03/d.fit", "notes.txt", "2026/photo.jpg", "2026/03/fit"})
            QVERIFY(writeFile(root.filePath(QString::fromLatin1(name)), "x"));
        // A link up the tree must not make the search endless.
        QVERIFY(QFile::link(root.path(), root.filePath(QStringLiteral("2026/03/loop"))));
        // Outside the folder and with a foreign suffix: a file named directly is listed all the
        // same, and is refused when it is read.
        const QString single = scratch.path(QStringLiteral("elsewhere.txt"));
        QVERIFY(writeFile(single, "x"));
        // a.gpx is given twice, through its folder and by itself, and must be listed once.
        const QStringList files = ActivityFolder::files({root.path(), single, root.filePath(QStringLiteral("a.gpx"))});
        // Within the folder the paths stand in character order: "0" before "c", and capital "B"
        // before small "a". The single file follows because it was named later, although its path
        // would sort first.
        const QStringList expected = {root.filePath(QStringLiteral("2026/03/d.fit")), root.filePath(QStringLiteral("2026/c.Tcx")),
                                      root.filePath(QStringLiteral("B.FIT")), root.filePath(QStringLiteral("a.gpx")), single};
        QCOMPARE(files, expected);
        QCOMPARE(ActivityFile::read(single).problem, QStringLiteral("not an activity file (GPX, TCX or FIT)"));
    }

    void aSeasonFromOneFolder()
    {
        QVERIFY2(hasGpsbabel(), "gpsbabel is not installed: tools/install-deps installs it");
        ScratchDirectory scratch;
        QDir season(scratch.path(QStringLiteral("season")));
        QVERIFY(season.mkpath(QStringLiteral("fit")));
        QVERIFY(season.mkpath(QStringLiteral("tcx")));
        // Twelve runs of about 5 km: as GPX, as FIT and as TCX by gpsbabel, four of each.
        for (int i = 0; i < 12; ++i) {
            const QString name = QStringLiteral("run%1").arg(i, 2, 10, QLatin1Char('0'));
            const QString gpxPath = season.filePath(name + QStringLiteral(".gpx"));
            // 451 points have 450 steps of 0.0001 degree between them, 0.045 degrees of latitude
            // or about 5 km. At 4 or 5 seconds a step the runs last 1800 or 2250 seconds.
            QVERIFY(writeFile(gpxPath, gpx(northwardRun(utc(2026, 4, 1 + i, 17, 0), 451, 51.5, -0.1, 0.0001, 4 + i % 2, 150))));
            if (i % 3 == 1) {
                QCOMPARE(convertGpx(gpxPath, QStringLiteral("garmin_fit"), season.filePath(QStringLiteral("fit/") + name + QStringLiteral(".fit"))), QString());
                // The source has to go, or the same run would be found twice, as GPX and as FIT.
                QVERIFY(QFile::remove(gpxPath));
            } else if (i % 3 == 2) {
                QCOMPARE(convertGpx(gpxPath, QStringLiteral("gtrnctr,course=0"), season.filePath(QStringLiteral("tcx/") + name + QStringLiteral(".TCX"))), QString());
                QVERIFY(QFile::remove(gpxPath));
            }
        }
        QVERIFY(writeFile(season.filePath(QStringLiteral("readme.txt")), "not an activity"));
        QVERIFY(writeFile(season.filePath(QStringLiteral("fake.gpx")), "<html>not a track</html>"));

        const QStringList files = ActivityFolder::files({season.path()});
        // The twelve runs and fake.gpx, which is listed by its suffix and refused once read. The
        // readme is not listed.
        QCOMPARE(files.size(), 13);
        ActivityMatcher matcher({route(0, "Canal", 5.0f)}, LoggedEfforts(), DistanceUnit::Kilometres);
        for (const QString& file : files)
            matcher.add(ActivityFile::read(file));
        const ActivityPlan& plan = matcher.plan();
        QCOMPARE(plan.activities.size(), std::size_t{12});
        QCOMPARE(plan.unreadFiles.size(), std::size_t{1});
        QCOMPARE(plan.unreadFiles.front().problem, QStringLiteral("not a GPX file"));
        QVERIFY(plan.newRoutes.empty());
        for (const PlannedActivity& planned : plan.activities) {
            QCOMPARE(planned.match.kind, ActivityMatch::Kind::Route);
            // Positions are rounded differently in each format, so the three kinds agree on the
            // distance only to within some metres.
            QVERIFY2(std::abs(planned.activity.distanceMetres - 5004.0) < 25.0, qPrintable(planned.activity.path));
            // 17:00 UTC is noon here, so the local date and the UTC date are the same.
            QCOMPARE(planned.activity.localDate, planned.activity.start.date());
        }
    }
};

// Nothing here needs a widget or a display, so a core application is enough.
QTEST_GUILESS_MAIN(TestActivityMatcher)
#include "tst_activitymatcher.moc"
