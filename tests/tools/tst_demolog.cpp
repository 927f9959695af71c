// The sample log of `make demo`: two years of workouts that the program reads as a sound log.

#include "data/logstore.h"
#include "scratchdirectory.h"
#include "tools/demolog/demolog.h"

#include <QtTest>

#include <set>

class TestDemoLog final : public QObject {
    Q_OBJECT

private slots:
    void workoutsArePlausibleAndInOrder()
    {
        const QDate lastDay(2026, 12, 23);
        const DemoLog demo(lastDay);
        QCOMPARE(demo.routes().size(), std::size_t{5});
        std::set<QString> names;
        for (const RouteRecord& route : demo.routes())
            names.insert(route.nameText());
        QCOMPARE(names.size(), std::size_t{5});

        const std::vector<Performance>& log = demo.performances();
        // About three and a half runs a week, some missed.
        QVERIFY(log.size() > 300 && log.size() < 420);
        QDate previous;
        std::set<quint16> routesRun;
        for (const Performance& p : log) {
            QVERIFY(p.isPlausible());
            const QDate day(p.date.year, p.date.month, p.date.day);
            QVERIFY(!previous.isValid() || day > previous);
            previous = day;
            QVERIFY(p.routeNumber < 5);
            routesRun.insert(p.routeNumber);
            // Times the performance dialog can enter; no run is shorter than 20 minutes.
            QVERIFY(p.time.hours <= 9);
            QVERIFY(p.time.totalSeconds() >= 20 * 60);
            QVERIFY(p.weight >= 65 && p.weight <= 85);
            QVERIFY(p.heartRate >= 120 && p.heartRate <= 190);
            QVERIFY(p.effort <= 4);
            QVERIFY(p.temperature >= -15 && p.temperature <= 35);
        }
        QCOMPARE(routesRun.size(), std::size_t{5});
        QVERIFY(QDate(log.front().date.year, log.front().date.month, log.front().date.day) < lastDay.addYears(-2).addDays(10));
        QVERIFY(QDate(log.back().date.year, log.back().date.month, log.back().date.day) > lastDay.addDays(-7));
        // The runner gets fitter: the park loop is faster in the last year than in the first.
        int firstYear = 0, firstCount = 0, lastYear = 0, lastCount = 0;
        for (const Performance& p : log) {
            if (p.routeNumber != 0)
                continue;
            const bool early = QDate(p.date.year, p.date.month, p.date.day) < lastDay.addYears(-1);
            (early ? firstYear : lastYear) += p.time.totalSeconds();
            ++(early ? firstCount : lastCount);
        }
        QVERIFY(firstCount > 0 && lastCount > 0);
        QVERIFY(lastYear / lastCount < firstYear / firstCount);
        // The same day gives the same log.
        QCOMPARE(DemoLog(lastDay).performances(), log);
    }

    void writtenLogOpensWithEveryWorkout()
    {
        ScratchDirectory env;
        QVERIFY(env.isValid());
        const DemoLog demo(QDate(2026, 6, 30));
        const QString directory = env.path(QStringLiteral("demo"));
        QVERIFY(QDir().mkpath(directory));
        demo.writeTo(directory, QStringLiteral("training.log"));

        LogStore store;
        store.loadNamed(directory + QStringLiteral("/training.log"));
        QCOMPARE(store.yearMonths().damagedRecords(), 0u);
        QCOMPARE(std::size_t{store.yearMonths().soundRecords()}, demo.performances().size());
        QCOMPARE(store.yearMonths().years(), (std::vector<quint16>{2024, 2025, 2026}));
        QCOMPARE(store.routes().size(), std::size_t{5});
        QCOMPARE(store.findRouteByName(QStringLiteral("Lake Circuit"))->distance, 21.1f);
    }
};

QTEST_GUILESS_MAIN(TestDemoLog)
#include "tst_demolog.moc"
