// The date and route summaries as the core computes them, over the summary log of the fixture
// logs (each record listed there with what it is for) and over a generated log checked against a
// plain walk of the same records.

#include "data/datesummarytable.h"
#include "data/formats.h"
#include "data/logstore.h"
#include "data/routesummarytable.h"
#include "fixturelogs.h"
#include "loggenerator.h"
#include "scratchdirectory.h"

#include <QtTest>

#include <map>
#include <memory>
#include <tuple>

// Loads a log into a fresh store for each test row, builds summary tables from it and compares
// their rows, flattened to texts, with lists written out by hand. The tables are built on demand
// from the store's performances and routes, so a test can change the store first and build again.
// One test replaces the fixture log with a generated one and works out the expected rows itself,
// record by record. The metatype declarations let the data functions carry these types in their
// columns.
Q_DECLARE_METATYPE(DateKey)
Q_DECLARE_METATYPE(SummaryGrouping)

namespace {

/** "label count total average", one text per row, as the date summary lists them. */
QStringList dateRows(const DateSummaryTable& table)
{
    // Compares the texts and not the floats, so a row with nothing counted reads "May|0||": its
    // total and average are empty, not 0.
    QStringList rows;
    for (const Summary& row : table.rows())
        rows << QStringLiteral("%1|%2|%3|%4").arg(row.label).arg(row.count).arg(row.totalText, row.averageText);
    return rows;
}

/** "best average worst count distance description", one text per row. */
QStringList routeRows(const RouteSummaryTable& table)
{
    // The route's name is not in these texts, so the order of the rows shows only through the
    // descriptions.
    QStringList rows;
    for (const RSummary& row : table.rows()) {
        // The description goes in with the last arg() call, so a percent sign in it could not be
        // taken for a placeholder.
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(row.bestText, row.averageText, row.worstText)
                    .arg(row.count)
                    .arg(row.distanceText, row.descriptionText);
    }
    return rows;
}

} // namespace

class TestSummaryTables final : public QObject {
    Q_OBJECT

private:
    // Declared before the store and so destroyed after it, the same order as in cleanup().
    std::unique_ptr<ScratchDirectory> m_directory;
    std::unique_ptr<LogStore> m_store;

    DateSummaryTable dateSummary(const DateKey& node) const
    {
        // Each call builds a new table from the store as it is at that moment. The performances
        // are dereferenced unchecked, so a log has to be loaded first.
        return DateSummaryTable::build(*m_store->performances(), m_store->routes(), node);
    }

    RouteSummaryTable routeSummary(const DateKey& key) const
    {
        return RouteSummaryTable::build(*m_store->performances(), m_store->routes(), key);
    }

private slots:
    // Qt Test calls this before each data row too, so no row sees what an earlier one changed in
    // the store. A failed check here skips the test function.
    void init()
    {
        m_directory = std::make_unique<ScratchDirectory>();
        QVERIFY(m_directory->isValid());
        const QString log = FixtureLogs::summaryLog().write(m_directory->path(QStringLiteral("logs/summaries.log")));
        m_store = std::make_unique<LogStore>();
        m_store->loadNamed(log);
        // The five are Bay, bay, Hill, Öresund and Zed; the deleted Gone is not among them.
        QCOMPARE(m_store->routes().size(), std::size_t{5});
    }

    void cleanup()
    {
        m_store.reset();
        m_directory.reset();
    }

    void dateSummaryGroupsTheNodesPerformances_data()
    {
        // Column names and types must match the QFETCH lines exactly. Qt Test turns the plain
        // literals in the rows into QString, which is why "Year" fits a QString column.
        QTest::addColumn<DateKey>("node");
        QTest::addColumn<SummaryGrouping>("grouping");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("rows");

        // 1998 is stored before 1997 and 1996; 1997 counts Bay three times and Zed, not route 9.
        QTest::newRow("all years, by year") << DateKeys::kAllYears << SummaryGrouping::ByYear << "Year"
                                            << QStringList{"1996|1|5.2|5.2", "1997|4|32.5|8.125", "1998|5|28.6|5.72", "1999|1|7.5|7.5"};
        QTest::newRow("year 0 with a month byte is still all years")
            << DateKey{0, 3, 0} << SummaryGrouping::ByYear << "Year"
            << QStringList{"1996|1|5.2|5.2", "1997|4|32.5|8.125", "1998|5|28.6|5.72", "1999|1|7.5|7.5"};
        // Three on a route of 5.2: 15.6 and 5.2. The deleted June record makes no row.
        QTest::newRow("1998, by month") << DateKeys::yearKey(1998) << SummaryGrouping::ByMonth << "Month"
                                        << QStringList{"March|3|15.6|5.2", "May|2|13|6.5"};
        // May holds only a performance of a route that does not exist: a row with nothing counted.
        QTest::newRow("1997, months in order, one of them uncounted")
            << DateKeys::yearKey(1997) << SummaryGrouping::ByMonth << "Month"
            << QStringList{"January|3|30|10", "May|0||", "November|1|2.5|2.5"};
        // Days 7 and 8 on either side of a week; day 16's route is gone; day 28 is the end of week 4.
        QTest::newRow("March 1998, by week") << DateKeys::monthKey(1998, 3) << SummaryGrouping::ByWeek << "Week"
                                             << QStringList{"1|1|5.2|5.2", "2|1|5.2|5.2", "3|0||", "4|1|5.2|5.2"};
        // Day 29 gives (29 - 1) / 7 + 1 = 5 and day 31 gives 30 / 7 + 1 = 5. The distances are 10
        // for Bay and 3 for bay: 13 in total, 6.5 on average.
        QTest::newRow("May 1998, days 29 and 31 in week 5") << DateKeys::monthKey(1998, 5) << SummaryGrouping::ByWeek << "Week"
                                                            << QStringList{"5|2|13|6.5"};
        QTest::newRow("a year without performances") << DateKeys::yearKey(2000) << SummaryGrouping::ByMonth << "Month" << QStringList{};
        // June 1998 is the month of the deleted record, so this also shows that a deleted record
        // alone does not bring up a week.
        QTest::newRow("a month without performances") << DateKeys::monthKey(1998, 6) << SummaryGrouping::ByWeek << "Week" << QStringList{};
    }

    void dateSummaryGroupsTheNodesPerformances()
    {
        QFETCH(DateKey, node);
        QFETCH(SummaryGrouping, grouping);
        QFETCH(QString, heading);
        QFETCH(QStringList, rows);

        const DateSummaryTable table = dateSummary(node);
        // The grouping follows from the node alone: all years list years, a year lists months, a
        // month lists weeks.
        QCOMPARE(table.grouping(), grouping);
        QCOMPARE(DateSummaryTable::labelHeading(table.grouping()), heading);
        QCOMPARE(dateRows(table), rows);
    }

    void dateSummaryRowsLeadToTheirNodes()
    {
        const DateSummaryTable years = dateSummary(DateKeys::kAllYears);
        // The parts of a key finer than the grouping are 0. The extra parentheses keep the commas
        // in the braces from splitting the macro's arguments.
        QCOMPARE(years.rows().front().key, (SummaryKey{.week = 0, .month = 0, .year = 1996}));
        QCOMPARE(DateSummaryTable::nodeOf(years.rows().front().key), DateKeys::yearKey(1996));

        const DateSummaryTable months = dateSummary(DateKeys::yearKey(1998));
        QCOMPARE(months.rows().back().key, (SummaryKey{.week = 0, .month = 5, .year = 1998}));
        QCOMPARE(DateSummaryTable::nodeOf(months.rows().back().key), DateKeys::monthKey(1998, 5));

        // A week stands for the whole of its month.
        const DateSummaryTable weeks = dateSummary(DateKeys::monthKey(1998, 3));
        QCOMPARE(weeks.rows().at(1).key, (SummaryKey{.week = 2, .month = 3, .year = 1998}));
        QCOMPARE(DateSummaryTable::nodeOf(weeks.rows().at(1).key), DateKeys::monthKey(1998, 3));
    }

    void weeksAreSevenDaysFromTheFirst_data()
    {
        // The days lie on both sides of each boundary: 7 gives 6 / 7 + 1 = 1, 8 gives 7 / 7 + 1 =
        // 2, and 31 gives 30 / 7 + 1 = 5, the highest week there is.
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("week");
        const std::pair<int, int> days[] = {{1, 1}, {6, 1}, {7, 1}, {8, 2}, {14, 2}, {15, 3}, {21, 3},
                                            {22, 4}, {28, 4}, {29, 5}, {30, 5}, {31, 5}};
        for (const auto& [day, week] : days)
            QTest::addRow("day %d", day) << day << week;
    }

    void weeksAreSevenDaysFromTheFirst()
    {
        QFETCH(int, day);
        QFETCH(int, week);
        // QCOMPARE wants the same type on both sides, hence the int around the result.
        QCOMPARE(int{DateSummaryTable::weekOfMonth(static_cast<quint8>(day))}, week);
    }

    void routeSummaryTimesEachRoute_data()
    {
        // Averages are whole seconds with the fraction dropped. Hill has 1500 + 1800 + 3723 = 7023
        // s, over 3 is 2341 s or 0:39:01; Bay has 6602 s over 4, 1650.5, shown as 0:27:30.
        QTest::addColumn<DateKey>("key");
        QTest::addColumn<QStringList>("rows");

        // Names descending byte by byte: Ö (0xC3 0x96 in UTF-8) above every ASCII letter, lowercase
        // above uppercase. Zed has only an untimed performance and Gone is deleted: no rows.
        // Hill: the untimed 28 March is left out, so 0:25:00 stays its best.
        QTest::newRow("all years") << DateKeys::kAllYears
                                   << QStringList{"0:45:00|0:45:00|0:45:00|1|7.5|Over the bridge",
                                                  "0:15:00|0:15:00|0:15:00|1|3|Little bay",
                                                  "0:25:00|0:39:01|1:02:03|3|5.2|Up the hill and back",
                                                  "0:20:00|0:27:30|0:50:00|4|10|Round the bay"};
        QTest::newRow("March 1998: 0:30:00 and 0:25:00, the untimed one left out")
            << DateKeys::monthKey(1998, 3) << QStringList{"0:25:00|0:27:30|0:30:00|2|5.2|Up the hill and back"};
        QTest::newRow("January 1997: 3602 / 3 = 1200 s") << DateKeys::monthKey(1997, 1)
                                                          << QStringList{"0:20:00|0:20:00|0:20:01|3|10|Round the bay"};
        // Route 9 does not exist and Zed's only performance is untimed.
        QTest::newRow("1997") << DateKeys::yearKey(1997) << QStringList{"0:20:00|0:20:00|0:20:01|3|10|Round the bay"};
        QTest::newRow("a single performance") << DateKeys::yearKey(1996) << QStringList{"1:02:03|1:02:03|1:02:03|1|5.2|Up the hill and back"};
        // The date summary does count this month's performance, with 2.5 km: a missing time
        // matters only to the route summary.
        QTest::newRow("a month of untimed performances only") << DateKeys::monthKey(1997, 11) << QStringList{};
        QTest::newRow("a period without performances") << DateKeys::yearKey(2000) << QStringList{};
    }

    void routeSummaryTimesEachRoute()
    {
        QFETCH(DateKey, key);
        QFETCH(QStringList, rows);
        QCOMPARE(routeRows(routeSummary(key)), rows);
    }

    void routeSummaryRowsKeepTheirRouteNumbers()
    {
        const RouteSummaryTable table = routeSummary(DateKeys::kAllYears);
        QList<int> numbers;
        for (const RSummary& row : table.rows())
            numbers << row.routeNumber;
        // Öresund, bay, Hill, Bay: the rows are sorted by name, so a row's position says nothing
        // about its route number.
        QCOMPARE(numbers, (QList<int>{5, 2, 0, 1}));
        QCOMPARE(table.rows().at(3).totalSeconds, std::uint64_t{1200 + 1201 + 1201 + 3000});
        QCOMPARE(table.rows().at(3).average, (ElapsedTime{.hours = 0, .minutes = 27, .seconds = 30}));
    }

    void summariesAreSnapshots()
    {
        const DateSummaryTable before = dateSummary(DateKeys::yearKey(1997));
        const RouteSummaryTable routesBefore = routeSummary(DateKeys::yearKey(1997));
        // Both changes come after the tables are built and must not reach them. Removing route 1
        // leaves its performances in the log, which is why January still has a row afterwards.
        m_store->deletePerformance(7);
        m_store->removeRoute(1);
        QCOMPARE(dateRows(before), (QStringList{"January|3|30|10", "May|0||", "November|1|2.5|2.5"}));
        QCOMPARE(routeRows(routesBefore).size(), 1);
        // Built again, Bay's January is gone from the count but keeps its row.
        QCOMPARE(dateRows(dateSummary(DateKeys::yearKey(1997))), (QStringList{"January|0||", "May|0||", "November|1|2.5|2.5"}));
        QCOMPARE(routeRows(routeSummary(DateKeys::yearKey(1997))), QStringList{});
    }

    void aNodeWithoutALogHasNoRows()
    {
        // Made from the key alone, without a store: the grouping is already right while the rows
        // are empty.
        const DateSummaryTable dates(DateKeys::monthKey(1998, 3));
        QCOMPARE(dates.grouping(), SummaryGrouping::ByWeek);
        QVERIFY(dates.rows().empty());
        QVERIFY(RouteSummaryTable(DateKeys::kAllYears).rows().empty());
    }

    void aGeneratedLogAgreesWithAPlainWalk_data()
    {
        // One node for each grouping, so the walk below goes through each form of its key. Both
        // dated nodes lie within the six years from 2000 that the generator is set to.
        QTest::addColumn<DateKey>("node");
        QTest::newRow("all years") << DateKeys::kAllYears;
        QTest::newRow("a year") << DateKeys::yearKey(2003);
        QTest::newRow("a month") << DateKeys::monthKey(2004, 2);
    }

    /** Thousands of records, some deleted, one route gone: every row as a walk over the records gives it. */
    void aGeneratedLogAgreesWithAPlainWalk()
    {
        QFETCH(DateKey, node);
        LogGenerator generator;
        generator.records = 20'000;
        generator.routes = 7;
        generator.firstYear = 2000;
        generator.years = 6;
        generator.deletedEvery = 9;
        const QString directory = m_directory->makeDirectory(QStringLiteral("generated"));
        // Routes and performances must both be on disk before loadNamed(), which replaces the
        // fixture log in the store.
        generator.writeRoutes(directory);
        generator.writePerformances(directory + QStringLiteral("/generated.log"));
        m_store->loadNamed(directory + QStringLiteral("/generated.log"));
        // Removed from the store only: the generator still yields performances on route 3, and
        // these become the ones without a route.
        m_store->removeRoute(3);

        using Key = std::tuple<int, int, int>; // year, month, week
        // The map sorts by year, then month, then week, the order the table must have, so the two
        // can be compared side by side.
        std::map<Key, std::pair<std::uint32_t, float>> dates;
        std::map<quint16, std::tuple<std::uint32_t, int, int>> routes; // count, best, worst
        const SummaryGrouping grouping = DateSummaryTable::groupingOf(node);
        for (std::uint32_t i = 0; i < generator.records; ++i) {
            const Performance p = generator.performance(i);
            if (p.isDeleted() || !DateKeys::matchesDateKey(node, p.date))
                continue;
            // Parts finer than the grouping are set to 0 so that their records fall together: by
            // year, 5 March and 9 May 2003 both give {2003, 0, 0}.
            const Key key{p.date.year, grouping == SummaryGrouping::ByYear ? 0 : p.date.month,
                          grouping == SummaryGrouping::ByWeek ? (p.date.day - 1) / 7 + 1 : 0};
            // This makes the entry even when the route turns out to be missing, and so has to come
            // before the lookup: such a date needs a row with a count of 0.
            auto& [count, total] = dates[key];
            const std::optional<Route> route = m_store->findRouteByNumber(p.routeNumber);
            if (!route)
                continue;
            ++count;
            total += route->distance;
            // An untimed performance has been added to its date by now and is left out of the
            // route's times only.
            if (p.time.isEmpty())
                continue;
            // The first timed performance enters with a count of 0 and its own time as best and
            // worst; for a route already there nothing is changed. The lines below then count it
            // in either case.
            auto [found, added] = routes.try_emplace(p.routeNumber, 0, p.time.totalSeconds(), p.time.totalSeconds());
            auto& [routeCount, best, worst] = found->second;
            ++routeCount;
            best = std::min(best, p.time.totalSeconds());
            worst = std::max(worst, p.time.totalSeconds());
        }

        const DateSummaryTable table = dateSummary(node);
        // Checked before the loop, because `expected` is advanced once per row and would otherwise
        // run past the end of the map.
        QCOMPARE(table.rows().size(), dates.size());
        auto expected = dates.begin();
        for (const Summary& row : table.rows()) {
            QCOMPARE((Key{row.key.year, row.key.month, row.key.week}), expected->first);
            QCOMPARE(row.count, expected->second.first);
            // For floats QCOMPARE allows a small relative difference, so rounding in the sums does
            // not fail the test.
            QCOMPARE(row.total, expected->second.second);
            ++expected;
        }

        const RouteSummaryTable byRoute = routeSummary(node);
        QCOMPARE(byRoute.rows().size(), routes.size());
        for (const RSummary& row : byRoute.rows()) {
            QVERIFY(row.routeNumber != 3);
            // at() throws for a route the walk did not find, so an extra row cannot pass
            // unnoticed.
            const auto& [count, best, worst] = routes.at(row.routeNumber);
            QCOMPARE(row.count, count);
            QCOMPARE(row.best.totalSeconds(), best);
            QCOMPARE(row.worst.totalSeconds(), worst);
        }
    }
};

// No widgets are used here, so an application object without a GUI is enough. The moc file is
// included because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestSummaryTables)
#include "tst_summarytables.moc"
