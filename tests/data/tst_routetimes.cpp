// How a timed performance ranks on its route, and each route's best, as the log store keeps
// them through loads, saves, edits and deletes.

#include "data/rankline.h"
#include "data/routetimes.h"
#include "logfixture.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using LogFixture::run;

// Checks how timed performances are placed on their route, by two ways in. Some tests load a small
// log into a LogStore, change it by saves and deletes, and read back rank lines, route bests and
// signals. Others fill a RouteTimes directly through its Builder, and the larger of these compare
// it with plain scans over the same records. Throughout, a total time of zero means untimed, and a
// record is named by its index in the log, which stays the same when another record is deleted.
// Every test function and data row starts with a new scratch directory and an empty store from
// init(), so none depends on another.
class TestRouteTimes final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rankLineOfANewSave_data();
    void rankLineOfANewSave();
    void untimedPerformancesDoNotCount();
    void aPerformanceMovedToAnotherRouteRanksThere();
    void deletingTheBestMovesTheStar();
    void editingTheBestSlowerMovesTheStar();
    void indexKeptUpMatchesTheOneBuiltAtLoad();
    void largeRoutesRankAsBySorting();
    void aLogLongEnoughForRouteTablesRanksAsBySorting();
    void aSaveOnARoutePastEveryOneSeenRanks();
    void newPerformancesPastEveryRouteSeenRank();
    void anIndexWithoutTimesReadsEmptyOnEveryRoute();
    void ordinals_data();
    void ordinals();
    void dates_data();
    void dates();

private:
    // Declared before the store, so that plain destruction also takes the store down first, in the
    // same order as cleanup().
    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<LogStore> m_store;
};

void TestRouteTimes::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    m_store = std::make_unique<LogStore>();
}

void TestRouteTimes::cleanup()
{
    // The store goes first because the log it was opened on belongs to the scratch directory
    // released next.
    m_store.reset();
    m_env.reset();
}

// Each row's time is saved as a new record beside the three timed ones, hence "of 4"; the untimed
// one is not counted. The place is the number of faster times plus one: 31:05 has three faster
// ones, so it is 4th, and 31:05 - 25:00 gives the 0:06:05.
void TestRouteTimes::rankLineOfANewSave_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("line");

    // On Hill loop: 30:00 on 1 Mar, 25:00 on 2 Mar, 27:30 on 3 Mar, and one untimed on 4 Mar.
    QTest::newRow("between") << 26 << 0 << "2nd best of 4 on Hill loop, 0:01:00 behind your best (2 Mar 2026)";
    QTest::newRow("slowest") << 31 << 5 << "4th best of 4 on Hill loop, 0:06:05 behind your best (2 Mar 2026)";
    // For a new best the gap is taken to the best it replaces: 25:00 - 24:29 = 0:31.
    QTest::newRow("new best") << 24 << 29 << "Best of 4 on Hill loop: 0:00:31 faster than your previous best";
    QTest::newRow("by a second") << 24 << 59 << "Best of 4 on Hill loop: 0:00:01 faster than your previous best";
    // Only 25:00 is faster than 27:30, so the new record and the one of 3 Mar share 2nd place,
    // marked by "=".
    QTest::newRow("tie") << 27 << 30 << "=2nd best of 4 on Hill loop, 0:02:30 behind your best (2 Mar 2026)";
    QTest::newRow("tie with the best") << 25 << 0 << "=Best of 4 on Hill loop, level with your best (2 Mar 2026)";
    QTest::newRow("over an hour") << 72 << 0 << "4th best of 4 on Hill loop, 0:47:00 behind your best (2 Mar 2026)";
    QTest::newRow("untimed") << 0 << 0 << "";
}

void TestRouteTimes::rankLineOfANewSave()
{
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, line);

    // The last record is on another route and, at 20:00, faster than those on Hill loop, so mixing
    // the routes would change the expected lines.
    LogFixture::openLog(*m_env, *m_store, {run(0, 1, 30), run(0, 2, 25), run(0, 3, 27, 30), run(0, 4, 0), run(1, 5, 20)});
    // An index of -1 adds a record, and the call returns the index it got; any other index
    // replaces the record there.
    const std::uint32_t index = m_store->savePerformance(run(0, 12, minutes, seconds), -1);
    QCOMPARE(m_store->rankLine(index), line);
}

void TestRouteTimes::untimedPerformancesDoNotCount()
{
    LogFixture::openLog(*m_env, *m_store, {run(0, 1, 0), run(0, 2, 0)});
    QCOMPARE(m_store->routeTimes().timedCount(0), 0u);
    QCOMPARE(m_store->rankLine(0), QString());
    QVERIFY(!m_store->isRouteBest(0));

    const std::uint32_t first = m_store->savePerformance(run(0, 3, 40), -1);
    QCOMPARE(m_store->rankLine(first), QStringLiteral("First timed performance on Hill loop"));
    QVERIFY(m_store->isRouteBest(first));

    // An edit that takes the time away leaves the route without a best.
    QSignalSpy moved(m_store.get(), &LogStore::routeBestChanged);
    m_store->savePerformance(run(0, 3, 0), first);
    QCOMPARE(m_store->rankLine(first), QString());
    QVERIFY(!m_store->routeTimes().bestOf(0));
    // The spy was made after the first save, so it counts the edit alone: losing the only best is
    // one change of best.
    QCOMPARE(moved.count(), 1);
}

void TestRouteTimes::aPerformanceMovedToAnotherRouteRanksThere()
{
    LogFixture::openLog(*m_env, *m_store, {run(0, 1, 30), run(0, 2, 25), run(1, 3, 40), run(1, 4, 45)});
    QSignalSpy moved(m_store.get(), &LogStore::routeBestChanged);

    // The best of Hill loop goes to Park run, where it is the best too.
    m_store->savePerformance(run(1, 2, 25), 1);
    QCOMPARE(m_store->rankLine(1), QStringLiteral("Best of 3 on Park run: 0:15:00 faster than your previous best"));
    // The wording depends on being the only timed record left on the route, not on the order of
    // saving: this record was there from the load and was 2nd until the other one moved away.
    QCOMPARE(m_store->rankLine(0), QStringLiteral("First timed performance on Hill loop"));
    QCOMPARE(m_store->routeTimes().timedCount(0), 1u);
    QVERIFY(m_store->isRouteBest(0));
    QVERIFY(m_store->isRouteBest(1));
    QVERIFY(!m_store->isRouteBest(2));
    // One edit changes the best of two routes, and the signals come in a fixed order: the route
    // left behind first, then the route joined.
    QCOMPARE(moved.count(), 2);
    QCOMPARE(moved.at(0).at(0).value<quint16>(), quint16{0});
    QCOMPARE(moved.at(1).at(0).value<quint16>(), quint16{1});
}

void TestRouteTimes::deletingTheBestMovesTheStar()
{
    LogFixture::openLog(*m_env, *m_store, {run(0, 1, 30), run(0, 2, 25), run(0, 3, 27, 30), run(1, 4, 20)});
    QVERIFY(m_store->isRouteBest(1));
    QVERIFY(!m_store->isRouteBest(2));
    QSignalSpy moved(m_store.get(), &LogStore::routeBestChanged);
    QSignalSpy removed(m_store.get(), &LogStore::performanceRemoved);
    // Fixes the order of signals: by the time a new best is announced, performanceRemoved must
    // already have been sent. The count of 1 fits the first deletion only, which is enough because
    // the second one must not announce a best at all.
    connect(m_store.get(), &LogStore::routeBestChanged, this, [&] { QCOMPARE(removed.count(), 1); });

    m_store->deletePerformance(1);
    QVERIFY(!m_store->isRouteBest(1));
    QVERIFY(m_store->isRouteBest(2));
    QCOMPARE(m_store->rankLine(1), QString());
    QCOMPARE(m_store->rankLine(0), QStringLiteral("2nd best of 2 on Hill loop, 0:02:30 behind your best (3 Mar 2026)"));
    QCOMPARE(moved.count(), 1);

    // Deleting a record that is not the best moves no star.
    m_store->deletePerformance(0);
    QCOMPARE(moved.count(), 1);
}

void TestRouteTimes::editingTheBestSlowerMovesTheStar()
{
    LogFixture::openLog(*m_env, *m_store, {run(0, 1, 30), run(0, 2, 25), run(0, 3, 27, 30)});
    QSignalSpy moved(m_store.get(), &LogStore::routeBestChanged);
    m_store->savePerformance(run(0, 2, 29), 1);
    QVERIFY(m_store->isRouteBest(2));
    // The edited record still counts, now at 29:00 against 27:30, so the route keeps 3 timed
    // records and the gap is 1:30.
    QCOMPARE(m_store->rankLine(1), QStringLiteral("2nd best of 3 on Hill loop, 0:01:30 behind your best (3 Mar 2026)"));
    QCOMPARE(moved.count(), 1);

    // A slower edit of a record that is not the best moves nothing.
    m_store->savePerformance(run(0, 1, 31), 0);
    QCOMPARE(moved.count(), 1);
}

// The changes cover a new record, an untimed one given a time, a move between routes, a deletion
// and a tie. Afterwards Hill loop holds records 0 (30:00), 1 (25:00), 2 (26:00) and 5 (25:00), and
// Park run only record 4.
void TestRouteTimes::indexKeptUpMatchesTheOneBuiltAtLoad()
{
    const QString path = LogFixture::openLog(*m_env, *m_store, {run(0, 1, 30), run(1, 2, 25), run(0, 3, 0), run(0, 4, 27)});
    m_store->savePerformance(run(1, 5, 24), -1);
    m_store->savePerformance(run(0, 6, 26), 2);
    m_store->savePerformance(run(0, 7, 25), 1);
    m_store->deletePerformance(3);
    m_store->savePerformance(run(0, 8, 25), -1);

    QStringList kept;
    // Six indexes are the four loaded records and the two added. The deleted record 3 keeps its
    // index, so both passes line up and it reads as an empty line.
    for (std::uint32_t i = 0; i < 6; ++i)
        kept << m_store->rankLine(i) + (m_store->isRouteBest(i) ? QStringLiteral(" *") : QString());
    // Loading the same file again builds the index from the saved records alone, so any difference
    // shows that the step-by-step updates went astray.
    m_store->loadNamed(path);
    QStringList loaded;
    for (std::uint32_t i = 0; i < 6; ++i)
        loaded << m_store->rankLine(i) + (m_store->isRouteBest(i) ? QStringLiteral(" *") : QString());
    QCOMPARE(kept, loaded);
    QCOMPARE(kept.at(1), QStringLiteral("=Best of 4 on Hill loop, level with your best (8 Mar 2026) *"));
    QCOMPARE(kept.at(3), QString());
}

void TestRouteTimes::largeRoutesRankAsBySorting()
{
    // Enough records on one route that its times are sorted by counting, with hours up to 255.
    QRandomGenerator random(14);
    RouteTimes::Builder builder;
    std::vector<int> seconds;
    for (std::uint32_t i = 0; i < 20000; ++i) {
        Performance p;
        p.routeNumber = 7;
        p.time = ElapsedTime{static_cast<quint8>(random.bounded(256)), static_cast<quint8>(random.bounded(256)),
                             static_cast<quint8>(random.bounded(256))};
        // Gives 400 records the same 30:00, so that ties are certain. Indexes that are multiples
        // of both 50 and 97, such as 4850, bring some of them into the sample below.
        if (i % 50 == 0)
            p.time = ElapsedTime{0, 30, 0};
        seconds.push_back(p.time.totalSeconds());
        builder.add(i, p);
    }
    const RouteTimes times = builder.finish();
    QCOMPARE(times.timedCount(7), 20000u - std::uint32_t(std::count(seconds.begin(), seconds.end(), 0)));
    // Each check scans all 20000 times, so only every 97th record is tried, 207 at most.
    for (std::uint32_t i = 0; i < 20000; i += 97) {
        if (seconds[i] == 0)
            continue;
        const auto standing = times.standingOf(i);
        QVERIFY(standing);
        const auto faster = std::count_if(seconds.begin(), seconds.end(), [&](int s) { return s != 0 && s < seconds[i]; });
        const auto equal = std::count(seconds.begin(), seconds.end(), seconds[i]);
        QCOMPARE(standing->place, std::uint32_t(faster) + 1);
        // The count includes the record itself, so a tie needs at least two.
        QCOMPARE(standing->tied, equal > 1);
    }
    // Treats zero as the largest value, since an untimed record would otherwise come out as the
    // fastest.
    const int fastest = *std::min_element(seconds.begin(), seconds.end(), [](int a, int b) {
        return (a == 0 ? INT_MAX : a) < (b == 0 ? INT_MAX : b);
    });
    QCOMPARE(times.bestOf(7)->seconds, fastest);
    // Among equal times the first stored is the best.
    QCOMPARE(times.bestOf(7)->index, std::uint32_t(std::find(seconds.begin(), seconds.end(), fastest) - seconds.begin()));
}

void TestRouteTimes::aLogLongEnoughForRouteTablesRanksAsBySorting()
{
    // From 65,536 records on, the pass and the worker keep tables by route number.
    QRandomGenerator random(3);
    constexpr std::uint32_t kRecords = 70000;
    // The lowest and highest numbers a quint16 can hold, and one between, so that tables by route
    // number must reach both ends.
    const quint16 routes[] = {0, 3, 65535};
    RouteTimes::Builder builder(kRecords);
    std::vector<Performance> records;
    for (std::uint32_t i = 0; i < kRecords; ++i) {
        Performance p = run(routes[random.bounded(3)], 1, int(random.bounded(90)), int(random.bounded(60)));
        records.push_back(p);
        // The index still advances over skipped records, so the builder meets gaps, as a log with
        // deleted records has.
        if (i % 40 != 0) // the rest deleted
            builder.add(i, p);
    }
    RouteTimes times = builder.finish();
    // The reference for the checks below: it must leave out just what the builder was not given or
    // does not rank, so its 40 has to match the one in the loop above.
    const auto rankedOn = [&](quint16 route, std::uint32_t i) {
        return i % 40 != 0 && records[i].routeNumber == route && records[i].time.totalSeconds() != 0;
    };
    for (const quint16 route : routes) {
        std::uint32_t count = 0;
        std::optional<RouteTimes::Timed> best;
        for (std::uint32_t i = 0; i < kRecords; ++i) {
            if (!rankedOn(route, i))
                continue;
            ++count;
            // The strict comparison keeps the earliest record among equal times, the same rule the
            // index follows.
            if (!best || records[i].time.totalSeconds() < best->seconds)
                best = RouteTimes::Timed{.index = i, .seconds = records[i].time.totalSeconds()};
        }
        QCOMPARE(times.timedCount(route), count);
        QCOMPARE(times.bestOf(route), best);
    }
    // Route 1 lies between routes that were met, so its place in a table must read as empty.
    QCOMPARE(times.timedCount(1), 0u);
    // The step lands on skipped records too, such as 1 + 27 * 997 = 26920 = 673 * 40, so the
    // branch without a standing is reached.
    for (std::uint32_t i = 1; i < kRecords; i += 997) {
        if (i % 40 == 0 || records[i].time.totalSeconds() == 0) {
            QVERIFY(!times.standingOf(i));
            continue;
        }
        std::uint32_t faster = 0;
        for (std::uint32_t j = 0; j < kRecords; ++j)
            faster += rankedOn(records[i].routeNumber, j) && records[j].time.totalSeconds() < records[i].time.totalSeconds() ? 1 : 0;
        QCOMPARE(times.standingOf(i)->place, faster + 1);
    }
    // Record 0 was among those skipped, so this gives it a first time, on a route the pass never
    // met.
    times.store(0, run(40000, 2, 1));
    QCOMPARE(times.bestOf(40000), (RouteTimes::Timed{.index = 0, .seconds = 60}));
    QCOMPARE(times.timedCount(40000), 1u);
}

void TestRouteTimes::aSaveOnARoutePastEveryOneSeenRanks()
{
    const QString path = LogFixture::openLog(*m_env, *m_store,
                                             {run(0, 1, 30), run(1, 2, 25), run(2, 3, 27), run(3, 4, 40), run(3, 5, 0)});
    // This reference is read after each save, and again after the reload, so it relies on
    // routeTimes() returning the same object for the life of the store.
    const RouteTimes& times = m_store->routeTimes();
    QVERIFY(!times.bestOf(65535));
    QCOMPARE(times.timedCount(65535), 0u);
    QSignalSpy moved(m_store.get(), &LogStore::routeBestChanged);

    const std::uint32_t top = m_store->savePerformance(run(65535, 6, 33), -1);
    QVERIFY(m_store->isRouteBest(top));
    QCOMPARE(times.bestOf(65535), (RouteTimes::Timed{.index = top, .seconds = 33 * 60}));
    QCOMPARE(times.timedCount(65535), 1u);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).value<quint16>(), quint16{65535});
    // The routes between the highest of the log and the new one still have no times, the log's keep theirs.
    QVERIFY(!times.bestOf(4));
    QCOMPARE(times.timedCount(40000), 0u);
    QCOMPARE(times.bestOf(3), (RouteTimes::Timed{.index = 3, .seconds = 40 * 60}));

    const std::uint32_t faster = m_store->savePerformance(run(65535, 7, 31), -1);
    QVERIFY(m_store->isRouteBest(faster));
    QVERIFY(!m_store->isRouteBest(top));
    const std::optional<RouteTimes::Standing> standing = times.standingOf(top);
    QVERIFY(standing);
    QCOMPARE(standing->route, quint16{65535});
    QCOMPARE(standing->place, 2u);
    QCOMPARE(standing->of, 2u);
    // The fastest of the other records on the route, never the record asked about.
    QCOMPARE(standing->fastestOther, (RouteTimes::Timed{.index = faster, .seconds = 31 * 60}));

    // Moved down to a route of the log and then deleted, the high route is left without times.
    m_store->savePerformance(run(2, 6, 26), top);
    QCOMPARE(times.timedCount(65535), 1u);
    // Its 26:00 beats the 27:00 already on route 2, so the moved record is the best there as well.
    QVERIFY(m_store->isRouteBest(top));
    m_store->deletePerformance(faster);
    QVERIFY(!times.bestOf(65535));
    QCOMPARE(times.timedCount(65535), 0u);

    const std::uint32_t again = m_store->savePerformance(run(65535, 8, 35), -1);
    QStringList kept;
    // A record with no route in the index falls back to the count of route 0: the untimed record 4
    // gives "1". Both passes do the same, so the lists remain comparable.
    for (std::uint32_t i = 0; i <= again; ++i)
        kept << QString::number(times.timedCount(times.routeOf(i).value_or(0))) + (m_store->isRouteBest(i) ? QStringLiteral(" *") : QString());
    m_store->loadNamed(path);
    QStringList loaded;
    for (std::uint32_t i = 0; i <= again; ++i)
        loaded << QString::number(times.timedCount(times.routeOf(i).value_or(0))) + (m_store->isRouteBest(i) ? QStringLiteral(" *") : QString());
    QCOMPARE(kept, loaded);
    QCOMPARE(m_store->routeTimes().bestOf(65535), (RouteTimes::Timed{.index = again, .seconds = 35 * 60}));
}

void TestRouteTimes::newPerformancesPastEveryRouteSeenRank()
{
    // Taken at once after the pass, while the worker may still be sorting the routes it met.
    RouteTimes::Builder builder;
    for (std::uint32_t i = 0; i < 8; ++i)
        builder.add(i, run(static_cast<quint16>(i % 4), 1 + int(i), 20 + int(i)));
    RouteTimes times = builder.finish();
    // The four records take the indexes 8 to 11 in order. Route 1 already had 21:00 and 25:00, so
    // the 10:00 at index 9 becomes its best of 3.
    times.storeNew(8, {run(65535, 10, 50), run(1, 11, 10), run(70, 12, 0), run(65535, 13, 45)});

    QCOMPARE(times.timedCount(65535), 2u);
    QCOMPARE(times.bestOf(65535), (RouteTimes::Timed{.index = 11, .seconds = 45 * 60}));
    QCOMPARE(times.standingOf(8)->place, 2u);
    QCOMPARE(times.bestOf(1), (RouteTimes::Timed{.index = 9, .seconds = 10 * 60}));
    QCOMPARE(times.timedCount(1), 3u);
    QCOMPARE(times.timedCount(0), 2u);
    // An untimed performance makes no route rank.
    QVERIFY(!times.bestOf(70));
    QCOMPARE(times.timedCount(70), 0u);
    QVERIFY(!times.standingOf(10));

    // With the best gone, the slower record 8 must take over, alone on its route.
    times.remove(11);
    QCOMPARE(times.bestOf(65535), (RouteTimes::Timed{.index = 8, .seconds = 50 * 60}));
    QCOMPARE(times.standingOf(8)->of, 1u);
}

void TestRouteTimes::anIndexWithoutTimesReadsEmptyOnEveryRoute()
{
    // Asks for the lowest, a low and the highest route, and for record 0, so that lookups by route
    // and by record must both cope with an index that holds nothing.
    const auto readsEmpty = [](const RouteTimes& times) {
        for (const quint16 route : {quint16{0}, quint16{3}, quint16{65535}}) {
            if (times.bestOf(route) || times.timedCount(route) != 0)
                return false;
        }
        return !times.standingOf(0) && !times.isRouteBest(0) && !times.routeOf(0);
    };
    RouteTimes fresh;
    QVERIFY(readsEmpty(fresh));

    // A pass over records none of which is timed meets no route at all.
    RouteTimes::Builder builder(3);
    for (std::uint32_t i = 0; i < 3; ++i)
        builder.add(i, run(static_cast<quint16>(60000 + i), 1, 0));
    RouteTimes untimed = builder.finish();
    QVERIFY(readsEmpty(untimed));

    untimed.store(1, run(65535, 2, 20));
    QCOMPARE(untimed.timedCount(65535), 1u);
    QVERIFY(untimed.isRouteBest(1));
    // Clearing must also forget the high route 65535, which the store after it confirms by finding
    // no times there.
    untimed.clear();
    QVERIFY(readsEmpty(untimed));
    untimed.store(0, run(2, 2, 20));
    QCOMPARE(untimed.timedCount(2), 1u);
    QCOMPARE(untimed.timedCount(65535), 0u);

    RouteTimes moved = std::move(untimed);
    QCOMPARE(moved.timedCount(2), 1u);
    QVERIFY(readsEmpty(untimed)); // NOLINT(bugprone-use-after-move): a moved-from index is an empty one
}

// Numbers ending in 11, 12 or 13 take "th" in spite of their last digit, also past a hundred: 111
// gives "111th" but 101 gives "101st".
void TestRouteTimes::ordinals_data()
{
    QTest::addColumn<uint>("number");
    QTest::addColumn<QString>("text");
    const QList<QPair<uint, const char*>> rows{{1, "1st"},    {2, "2nd"},     {3, "3rd"},     {4, "4th"},    {10, "10th"},
                                               {11, "11th"},  {12, "12th"},   {13, "13th"},   {21, "21st"},  {22, "22nd"},
                                               {23, "23rd"},  {101, "101st"}, {111, "111th"}, {112, "112th"}, {1002, "1002nd"}};
    for (const auto& [number, text] : rows)
        QTest::newRow(text) << number << QString::fromLatin1(text);
}

void TestRouteTimes::ordinals()
{
    QFETCH(uint, number);
    QFETCH(QString, text);
    QCOMPARE(RankLine::ordinal(number), text);
}

void TestRouteTimes::dates_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("text");
    QTest::newRow("march") << 12 << 3 << 2026 << "12 Mar 2026";
    QTest::newRow("january") << 1 << 1 << 1999 << "1 Jan 1999";
    QTest::newRow("december") << 31 << 12 << 2000 << "31 Dec 2000";
    // There is no month 14 to name, so the number itself is shown and the day and year stay
    // readable.
    QTest::newRow("damaged month") << 5 << 14 << 2001 << "5 14 2001";
}

void TestRouteTimes::dates()
{
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, text);
    QCOMPARE(RankLine::dateText(Date{static_cast<quint8>(day), static_cast<quint8>(month), static_cast<quint16>(year)}), text);
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestRouteTimes)
#include "tst_routetimes.moc"
