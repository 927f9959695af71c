// The performances list model on its own: the four orders, every kind of change under
// QAbstractItemModelTester, persistent indexes that follow their records, and the texts of a row.

#include "performances/performanceroworder.h"
#include "performances/performancerowsort.h"
#include "performances/performancesmodel.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QLocale>
#include <QPersistentModelIndex>
#include <QtTest>

#include <random>

namespace {

// The rating is the same for each route, so a test can tell routes apart only by the fields it
// passes in.
Route route(quint16 number, const QString& name, float distance, quint8 paceUnits, const QString& description)
{
    Route r;
    r.number = number;
    r.name = name;
    r.distance = distance;
    r.paceUnits = paceUnits;
    r.description = description;
    r.rating = QStringLiteral("A");
    return r;
}

// Builds the row through PerformanceRow::from, so a test gets the row that a real record would
// give. Left to the defaults, a row is on route 0 with distances in kilometres, which matters
// wherever rows are grouped by route.
PerformanceRow row(std::uint32_t index, Date date, ElapsedTime time, quint16 route = 0, DistanceUnit distanceUnit = DistanceUnit::Kilometres)
{
    Performance p;
    p.date = date;
    p.time = time;
    p.routeNumber = route;
    return PerformanceRow::from(p, index, distanceUnit);
}

// Reads the record indexes from the top row to the bottom one, so a whole list order can be
// compared with one literal vector.
std::vector<std::uint32_t> records(const PerformancesModel& model)
{
    std::vector<std::uint32_t> indexes;
    for (int r = 0; r < model.rowCount(); ++r)
        indexes.push_back(model.rowAt(r).index);
    return indexes;
}

// Looks only at neighbours, which is enough because the order is transitive. A row fails when it
// sorts strictly before the one above it, so equal rows pass in either arrangement, and a list of
// no rows or one row passes too.
bool isInOrder(const PerformancesModel& model, const PerformanceRowOrder& order)
{
    for (int r = 1; r < model.rowCount(); ++r) {
        if (order(model.rowAt(r), model.rowAt(r - 1)))
            return false;
    }
    return true;
}

/** A few hundred rows over four routes, dates and times spread about, in index order. */
std::vector<PerformanceRow> spreadRows(std::uint32_t first, std::uint32_t n)
{
    // The seed depends only on the first index, so a batch has the same rows in each run while
    // batches with other starting indexes differ.
    std::mt19937 random(first + 7);
    std::vector<PerformanceRow> rows;
    for (std::uint32_t i = first; i < first + n; ++i) {
        // Days stop at 28 so that the date exists in every month. The braces evaluate from left to
        // right, which fixes which random draw becomes the day, the month and the year. Years run
        // from 1995 to 2000, and later tests pick dates outside that range to reach the ends of
        // the list.
        const Date date{static_cast<quint8>(1 + random() % 28), static_cast<quint8>(1 + random() % 12), static_cast<quint16>(1995 + random() % 6)};
        // The longest time is 2:59:59. A draw of 0:00:00 is possible and counts as no time
        // entered.
        const ElapsedTime time{static_cast<quint8>(random() % 3), static_cast<quint8>(random() % 60), static_cast<quint8>(random() % 60)};
        rows.push_back(row(i, date, time, static_cast<quint16>(random() % 4)));
    }
    return rows;
}

} // namespace

// The tests share only the default locale; each one builds its own rows or model. Where a slot has
// a twin ending in _data, QtTest runs it once for each row of that table.
class TestPerformancesModel final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void orders_data();
    void orders();
    void everyChangeKeepsTheModelConsistentAndSorted();
    void untimedRowsGoAfterTheTimedOnes_data();
    void untimedRowsGoAfterTheTimedOnes();
    void persistentIndexesFollowTheirRecords();
    void replaceMovesTheRowToItsPlaceAndKeepsTheEmphasis();
    void recordIndexesPast16Bits();
    void rowTexts();
    void paceKeepsTheUnitItWasBuiltWith();
    void routeEditRebuildsItsRows();
    void countingSortsAsAStableSortDoes_data();
    void countingSortsAsAStableSortDoes();
    void backgroundSortKeepsPersistentIndexes();
    void changeDuringABackgroundSortIsSortedAgain();
};

void TestPerformancesModel::initTestCase()
{
    // The date and number texts expected below, such as 3/15/98 and 12.1, are in the United States
    // format, so the locale is fixed here before the tests run instead of being taken from the
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPerformancesModel::orders_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Date>("dateA");
    // Times are given as a total in seconds, and orders() splits them into hours, minutes and
    // seconds.
    QTest::addColumn<int>("secondsA");
    QTest::addColumn<quint16>("routeA");
    QTest::addColumn<Date>("dateB");
    QTest::addColumn<int>("secondsB");
    QTest::addColumn<quint16>("routeB");
    QTest::addColumn<int>("expected"); // -1: a before b, 0: equal, 1: b before a

    const int asc = static_cast<int>(PerformanceRowOrder::Kind::DateAscending);
    const int desc = static_cast<int>(PerformanceRowOrder::Kind::DateDescending);
    const int time = static_cast<int>(PerformanceRowOrder::Kind::Time);
    const int byRoute = static_cast<int>(PerformanceRowOrder::Kind::Route);
    const Date feb28{28, 2, 1998};
    const Date mar1{1, 3, 1998};
    const Date oct1{1, 10, 1998};
    // These are route numbers, used in orders() as positions in its rank table. Numbers 0 and 2
    // get the same rank there, which makes them two routes with one name.
    const quint16 hill = 0;
    const quint16 lake = 1;
    const quint16 hillToo = 2;

    // The day numbers run the other way here, 28 against 1, so the month has to be compared before
    // the day.
    QTest::newRow("date: 28 Feb before 1 Mar") << asc << feb28 << 0 << hill << mar1 << 0 << hill << -1;
    // Needs the month padded to two digits when keys are compared as text: "19980301" comes before
    // "19981001", whereas "199831" would come after "1998101".
    QTest::newRow("date: 1 Mar before 1 Oct") << asc << mar1 << 0 << hill << oct1 << 0 << hill << -1;
    // Time and route differ while the dates match, and the rows still count as equal: the date
    // orders have no second key.
    QTest::newRow("date: equal dates") << asc << mar1 << 10 << hill << mar1 << 99 << lake << 0;
    QTest::newRow("date descending swaps") << desc << feb28 << 0 << hill << mar1 << 0 << hill << 1;
    // A damaged month of 100 gives the key "199810001", which sorts before "19981001" as text
    // (as numbers it would come after).
    QTest::newRow("date: damaged month as its text") << asc << Date{1, 100, 1998} << 0 << hill << oct1 << 0 << hill << -1;
    // The texts "199810001" and "19990101" already differ at the fourth character, 8 against 9, so
    // the extra digit in the month cannot push the row past the next year.
    QTest::newRow("date: damaged month before a later year") << asc << Date{1, 100, 1998} << 0 << hill << Date{1, 1, 1999} << 0 << hill << -1;
    // Compared as text, "10:00:00" would come before "9:00:00"; the order has to go by the length
    // of the time.
    QTest::newRow("time: 9:00:00 before 10:00:00") << time << mar1 << 9 * 3600 << hill << mar1 << 10 * 3600 << hill << -1;
    QTest::newRow("time: 0:45:10 before 0:52:00") << time << mar1 << 45 * 60 + 10 << hill << mar1 << 52 * 60 << hill << -1;
    QTest::newRow("time: equal") << time << mar1 << 60 << hill << feb28 << 60 << lake << 0;
    // No time entered (0:00:00) goes after every time, the longest too.
    QTest::newRow("time: untimed after 9:59:59") << time << mar1 << 0 << hill << mar1 << 9 * 3600 + 59 * 60 + 59 << hill << 1;
    // One second is the shortest time that counts as entered, so this is the boundary between
    // timed and untimed.
    QTest::newRow("time: 0:00:01 before untimed") << time << mar1 << 1 << hill << mar1 << 0 << hill << -1;
    // 255 is the largest hour a quint8 can hold, so this is the longest time a record can have.
    QTest::newRow("time: untimed after 255:59:59") << time << mar1 << 0 << hill << mar1 << 255 * 3600 + 59 * 60 + 59 << hill << 1;
    // Neither untimed row may sort before the other. If both comparisons were true, the order
    // would not be a valid one for the standard sorts.
    QTest::newRow("time: two untimed are equal") << time << mar1 << 0 << hill << feb28 << 0 << lake << 0;
    // Hill has the longer time, 3000 seconds against 100, and still comes first, because the name
    // decides before the time does.
    QTest::newRow("route: Hill before Lake") << byRoute << mar1 << 3000 << hill << mar1 << 100 << lake << -1;
    // Both routes have rank 1, so the times decide: 3120 seconds against 2710 puts b first,
    // although its route number is higher.
    QTest::newRow("route: same name by time") << byRoute << mar1 << 52 * 60 << hill << mar1 << 45 * 60 + 10 << hillToo << 1;
    QTest::newRow("route: same route 9 before 10 hours") << byRoute << mar1 << 9 * 3600 << hill << mar1 << 10 * 3600 << hill << -1;
    QTest::newRow("route: untimed last on its route") << byRoute << mar1 << 0 << hill << mar1 << 3000 << hillToo << 1;
    // Having no time moves a row to the end of its own route name only, not to the end of the
    // list.
    QTest::newRow("route: untimed Hill before timed Lake") << byRoute << mar1 << 0 << hill << mar1 << 100 << lake << -1;
}

void TestPerformancesModel::orders()
{
    QFETCH(int, kind);
    QFETCH(Date, dateA);
    QFETCH(int, secondsA);
    QFETCH(quint16, routeA);
    QFETCH(Date, dateB);
    QFETCH(int, secondsB);
    QFETCH(quint16, routeB);
    QFETCH(int, expected);

    // Routes 0 and 2 are both named Hill, route 1 is Lake.
    std::vector<quint32> ranks(65536, 0);
    // The table has one place for every value of a quint16 route number, so it can be indexed
    // without a range check. Named routes start at 1, and 0 stays for numbers that were not filled
    // in.
    ranks[0] = 1;
    ranks[1] = 2;
    ranks[2] = 1;
    const PerformanceRowOrder order(static_cast<PerformanceRowOrder::Kind>(kind), &ranks);
    const auto timeOf = [](int seconds) {
        // For 35999 seconds this gives 35999 / 3600 = 9, 599 % 60 = 59 and 35999 % 60 = 59, so
        // 9:59:59. Totals have to stay below 256 hours, or the hour would wrap in its quint8.
        return ElapsedTime{static_cast<quint8>(seconds / 3600), static_cast<quint8>(seconds / 60 % 60), static_cast<quint8>(seconds % 60)};
    };
    const PerformanceRow a = row(0, dateA, timeOf(secondsA), routeA);
    const PerformanceRow b = row(1, dateB, timeOf(secondsB), routeB);
    // Both directions are checked because equality shows only there: an expected 0 needs both
    // comparisons to be false.
    QCOMPARE(order(a, b), expected < 0);
    QCOMPARE(order(b, a), expected > 0);
}

void TestPerformancesModel::everyChangeKeepsTheModelConsistentAndSorted()
{
    PerformancesModel model;
    // Attached before the first change, the tester checks the model's signals and indexes after
    // each later one and reports a broken rule as a test failure. It is declared after the model,
    // so it is destroyed first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Numbers 1 and 3 are both called Hill, so the route order has to mix the rows of two routes
    // by time.
    model.noteRoute(route(0, QStringLiteral("Lake"), 10, 1, QStringLiteral("Round the lake")));
    model.noteRoute(route(1, QStringLiteral("Hill"), 5, 0, QStringLiteral("Up the hill")));
    model.noteRoute(route(2, QStringLiteral("River"), 3.1f, 2, QStringLiteral("Along the river")));
    model.noteRoute(route(3, QStringLiteral("Hill"), 6, 0, QStringLiteral("The other hill")));

    // Batches in index order, as the loader hands them over; each is merged into the list.
    std::uint32_t next = 0;
    // The batches start at records 0, 50, 51, 171 and 178 and end with 378 rows, so no record
    // index is used twice. A batch of one row is among them as an edge case.
    for (std::uint32_t n : {50u, 1u, 120u, 7u, 200u}) {
        model.addRows(spreadRows(next, n));
        next += n;
        // No sort has been asked for yet, so this also shows that a new model lists the newest
        // date first.
        QVERIFY(isInOrder(model, PerformanceRowOrder(PerformanceRowOrder::Kind::DateDescending)));
    }
    QCOMPARE(model.rowCount(), static_cast<int>(next));

    const std::vector<quint32> noRanks;
    // DateDescending comes last on purpose: the replacements after the loop count on that order to
    // know where a row will go.
    for (const auto kind : {PerformanceRowOrder::Kind::Time, PerformanceRowOrder::Kind::DateAscending, PerformanceRowOrder::Kind::Route,
                            PerformanceRowOrder::Kind::DateDescending}) {
        // Unlike requestSort, this call has finished the sort when it returns, so the order can be
        // checked on the next line.
        model.sortBy(kind);
        QCOMPARE(model.order(), kind);
        if (kind == PerformanceRowOrder::Kind::Route) {
            std::vector<quint32> ranks(65536, 0);
            // Ranks follow the names in alphabetical order, and equal names share one rank. The
            // test makes its own table, so the model's ranking is checked against an independent
            // one.
            ranks[1] = ranks[3] = 1; // Hill
            ranks[0] = 2;            // Lake
            ranks[2] = 3;            // River
            QVERIFY(isInOrder(model, PerformanceRowOrder(kind, &ranks)));
        } else {
            QVERIFY(isInOrder(model, PerformanceRowOrder(kind)));
        }
        // Rows added after a sort go to their place in that order.
        for (const PerformanceRow& added : spreadRows(next, 5))
            model.addRow(added);
        // Moving on past the records just added keeps their indexes unique, which the duplicate
        // check at the end relies on.
        next += 5;
        model.addRows(spreadRows(next, 30));
        next += 30;
        if (kind != PerformanceRowOrder::Kind::Route)
            QVERIFY(isInOrder(model, PerformanceRowOrder(kind)));
    }

    const int listed = model.rowCount();
    // 1990 is older than any generated date, so the top row travels to the very bottom. The record
    // index is kept, since a replacement stands for the same record.
    model.replaceRow(0, row(model.rowAt(0).index, Date{1, 1, 1990}, ElapsedTime{0, 1, 0}));
    // The last row is now the record that was just moved down. The year 2010 is newer than
    // everything else and sends it back to the top, so both long moves are covered.
    model.replaceRow(listed - 1, row(model.rowAt(listed - 1).index, Date{1, 1, 2010}, ElapsedTime{0, 1, 0}));
    // Only the time changes in the sort data, and the date order ignores it, so this row can stay
    // where it is.
    model.replaceRow(listed / 2, row(model.rowAt(listed / 2).index, model.rowAt(listed / 2).date, ElapsedTime{1, 1, 1}));
    QVERIFY(isInOrder(model, PerformanceRowOrder(PerformanceRowOrder::Kind::DateDescending)));
    model.removeRowAt(0);
    model.removeRowAt(model.rowCount() - 1);
    model.markInUse(3);
    model.updateRoute(route(1, QStringLiteral("Hill"), 7, 0, QStringLiteral("Steeper")), DistanceUnit::Kilometres);
    // Two rows were removed; marking a row and editing a route must not add or drop any.
    QCOMPARE(model.rowCount(), listed - 2);

    std::vector<std::uint32_t> indexes = records(model);
    std::sort(indexes.begin(), indexes.end());
    // Once sorted, equal indexes would be neighbours, so finding none proves that no record was
    // listed twice along the way.
    QVERIFY(std::adjacent_find(indexes.begin(), indexes.end()) == indexes.end());
}

// By time, record 3 (0:20:00) comes before 1 (0:30:00), then the untimed 0 and 2 in their earlier
// order. Later, 5 goes in ahead of the untimed rows and 4 behind them. By route the same rule
// holds within each name: 5 lands between 1 and 0 on Hill, and 4 ends up last on Lake.
void TestPerformancesModel::untimedRowsGoAfterTheTimedOnes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<std::vector<std::uint32_t>>("listed");
    QTest::addColumn<std::vector<std::uint32_t>>("afterAdding");
    // Records 0 and 2 are untimed; 4 (untimed) and 5 (1:00:00) come in after the sort.
    QTest::newRow("time") << int(PerformanceRowOrder::Kind::Time) << std::vector<std::uint32_t>{3, 1, 0, 2}
                          << std::vector<std::uint32_t>{3, 1, 5, 0, 2, 4};
    // Records 0, 1 and 5 are on Hill, 2, 3 and 4 on Lake.
    QTest::newRow("route, then time") << int(PerformanceRowOrder::Kind::Route) << std::vector<std::uint32_t>{1, 0, 3, 2}
                                      << std::vector<std::uint32_t>{1, 5, 0, 3, 2, 4};
}

void TestPerformancesModel::untimedRowsGoAfterTheTimedOnes()
{
    QFETCH(int, kind);
    QFETCH(std::vector<std::uint32_t>, listed);
    QFETCH(std::vector<std::uint32_t>, afterAdding);
    PerformancesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.noteRoute(route(0, QStringLiteral("Hill"), 5, 0, QStringLiteral("Up the hill")));
    model.noteRoute(route(1, QStringLiteral("Lake"), 10, 0, QStringLiteral("Round the lake")));
    // One date for all rows makes them equal in the starting order, so they are listed as added.
    // The expected order of the untimed rows, 0 before 2, comes from that and from equal rows
    // keeping their places in the sort.
    const Date day{1, 3, 1998};
    model.addRows({row(0, day, ElapsedTime{}, 0), row(1, day, ElapsedTime{0, 30, 0}, 0), row(2, day, ElapsedTime{}, 1),
                   row(3, day, ElapsedTime{0, 20, 0}, 1)});

    model.sortBy(static_cast<PerformanceRowOrder::Kind>(kind));
    QCOMPARE(records(model), listed);
    // A row added later goes to its place by the same rule.
    model.addRow(row(4, day, ElapsedTime{}, 1));
    model.addRow(row(5, day, ElapsedTime{1, 0, 0}, 0));
    QCOMPARE(records(model), afterAdding);
}

void TestPerformancesModel::persistentIndexesFollowTheirRecords()
{
    PerformancesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addRows(spreadRows(0, 100));
    // The record must already be in the list, because the result of findRecord is dereferenced
    // without a check.
    const auto persistentOf = [&model](std::uint32_t record) {
        return QPersistentModelIndex(model.index(*model.findRecord(record), PerformancesModel::TimeColumn));
    };
    const QPersistentModelIndex first = persistentOf(10);
    const QPersistentModelIndex second = persistentOf(77);

    // The new rows are merged in among the old ones, so the two watched records change rows, and
    // the model has to move the persistent indexes with them.
    model.addRows(spreadRows(100, 300));
    QCOMPARE(model.rowAt(first.row()).index, 10u);
    QCOMPARE(model.rowAt(second.row()).index, 77u);
    QCOMPARE(first.column(), static_cast<int>(PerformancesModel::TimeColumn));

    model.sortBy(PerformanceRowOrder::Kind::Time);
    QCOMPARE(model.rowAt(first.row()).index, 10u);
    QCOMPARE(model.rowAt(second.row()).index, 77u);

    // Generated times end at 2:59:59, so 9:59:59 takes record 10 to the last row. Only an untimed
    // row would come after it, so this check also depends on the seeded rows having none.
    model.replaceRow(first.row(), row(10, Date{1, 1, 2000}, ElapsedTime{9, 59, 59}));
    QCOMPARE(first.row(), model.rowCount() - 1);
    QCOMPARE(model.rowAt(first.row()).index, 10u);
    QCOMPARE(model.rowAt(second.row()).index, 77u);
}

void TestPerformancesModel::replaceMovesTheRowToItsPlaceAndKeepsTheEmphasis()
{
    PerformancesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The rows go in oldest first and are listed newest first. They are untimed, which has no
    // effect on a date order.
    model.addRows({row(0, Date{1, 1, 1998}, {}), row(1, Date{1, 2, 1998}, {}), row(2, Date{1, 3, 1998}, {}), row(3, Date{1, 4, 1998}, {})});
    QCOMPARE(records(model), (std::vector<std::uint32_t>{3, 2, 1, 0}));
    model.markInUse(*model.findRecord(0));

    // 15 March falls between 1 April (record 3) and 1 March (record 2), so the row moves up from
    // row 3 to row 1. Nothing marks the new row here, so the emphasis has to be carried over from
    // the old one.
    model.replaceRow(*model.findRecord(0), row(0, Date{15, 3, 1998}, {}));
    QCOMPARE(records(model), (std::vector<std::uint32_t>{3, 0, 2, 1}));
    QVERIFY(model.rowAt(1).inUse());
    QCOMPARE(model.data(model.index(1, 0), Qt::FontRole).value<QFont>().bold(), true);

    // The move in the other direction: from the top row to the bottom one.
    model.replaceRow(*model.findRecord(3), row(3, Date{1, 1, 1990}, {}));
    QCOMPARE(records(model), (std::vector<std::uint32_t>{0, 2, 1, 3}));
    // A change that keeps the row's place changes it where it is.
    model.replaceRow(*model.findRecord(2), row(2, Date{2, 3, 1998}, ElapsedTime{0, 30, 0}));
    // 2 March is still between 15 March (record 0) and 1 February (record 1), so the sequence
    // stays the same although the sort key changed.
    QCOMPARE(records(model), (std::vector<std::uint32_t>{0, 2, 1, 3}));
    QCOMPARE(model.data(model.index(1, PerformancesModel::TimeColumn)).toString(), QStringLiteral("0:30:00"));
}

void TestPerformancesModel::recordIndexesPast16Bits()
{
    PerformancesModel model;
    // 70000 - 65536 = 4464, so the two records have the same low 16 bits. If an index were cut to
    // 16 bits anywhere, they would be taken for one another.
    model.addRow(row(4464, Date{1, 1, 1998}, {}));
    model.addRow(row(70000, Date{2, 1, 1998}, {}));
    QCOMPARE(model.findRecord(70000), std::optional<int>(0));
    QCOMPARE(model.rowAt(0).index, 70000u);
    QCOMPARE(model.findRecord(4464), std::optional<int>(1));
    // Record 4465 was not added, so the lookup has to come back empty and not with a nearby row.
    QVERIFY(!model.findRecord(70000 - 65536 + 1));
}

void TestPerformancesModel::rowTexts()
{
    PerformancesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList headings{QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Distance"), QStringLiteral("Pace"),
                               QStringLiteral("Route Description")};
    QCOMPARE(model.columnCount(), 5);
    for (int c = 0; c < 5; ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headings[c]);

    // The angle brackets check that the description comes out as plain text, neither escaped nor
    // read as markup.
    model.noteRoute(route(2, QStringLiteral("River"), 5, 2, QStringLiteral("Along <the> river")));
    model.addRow(row(9, Date{15, 3, 1998}, ElapsedTime{0, 25, 30}, 2));
    // This record is a day newer, so it takes row 0 and pushes the other one to row 1. Route 7 is
    // left unknown on purpose.
    model.addRow(row(10, Date{16, 3, 1998}, ElapsedTime{}, 7));
    const auto text = [&model](int r, int c) { return model.data(model.index(r, c)).toString(); };
    // Row 1: 15 March 1998 on River, 5 km in 0:25:30 is 8:12 a mile.
    QCOMPARE(text(1, PerformancesModel::DateColumn), QStringLiteral("3/15/98"));
    QCOMPARE(text(1, PerformancesModel::TimeColumn), QStringLiteral("0:25:30"));
    QCOMPARE(text(1, PerformancesModel::DistanceColumn), QStringLiteral("5"));
    // 5 km is about 3.107 miles, and 1530 seconds / 3.107 is about 492 seconds, or 8:12.
    QCOMPARE(text(1, PerformancesModel::PaceColumn), QStringLiteral("8:12"));
    QCOMPARE(text(1, PerformancesModel::DescriptionColumn), QStringLiteral("Along <the> river"));
    // A row whose route is unknown shows its date and time and no route texts; no time, no pace.
    QCOMPARE(text(0, PerformancesModel::TimeColumn), QStringLiteral("0:00:00"));
    QVERIFY(text(0, PerformancesModel::DistanceColumn).isEmpty());
    QVERIFY(text(0, PerformancesModel::PaceColumn).isEmpty());

    // The mask removes the vertical part of the alignment, so only left or right is compared.
    QCOMPARE(model.data(model.index(1, PerformancesModel::TimeColumn), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    QCOMPARE(model.data(model.index(1, PerformancesModel::DateColumn), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
             Qt::AlignLeft);
    // A row that is not in use gives no font at all, which leaves the view to draw it in its own.
    QVERIFY(!model.data(model.index(1, 0), Qt::FontRole).isValid());
}

void TestPerformancesModel::paceKeepsTheUnitItWasBuiltWith()
{
    PerformancesModel model;
    // 3 miles in 0:24:00 with distances in miles is 8:00 a mile and 12.1 kph.
    model.noteRoute(route(0, QStringLiteral("Loop"), 3, 2, QString()));
    model.noteRoute(route(1, QStringLiteral("Loop kph"), 3, 0, QString()));
    // Records 0 and 1 share a route and a time and differ only in the distance unit, so different
    // paces prove that the unit belongs to the row and not to the route.
    model.addRow(row(0, Date{1, 1, 1998}, ElapsedTime{0, 24, 0}, 0, DistanceUnit{1}));
    model.addRow(row(1, Date{2, 1, 1998}, ElapsedTime{0, 24, 0}, 0, DistanceUnit{0}));
    model.addRow(row(2, Date{3, 1, 1998}, ElapsedTime{0, 24, 0}, 1, DistanceUnit{1}));
    // With no conversion, the pace is simply 3 / 0.4 hours = 7.5.
    model.addRow(row(3, Date{4, 1, 1998}, ElapsedTime{0, 24, 0}, 1, DistanceUnit{7}));
    const auto pace = [&model](std::uint32_t record) {
        return model.data(model.index(*model.findRecord(record), PerformancesModel::PaceColumn)).toString();
    };
    QCOMPARE(pace(0), QStringLiteral("8:00"));
    // With distances in kilometres, 3 km is about 1.864 miles, and 1440 seconds / 1.864 is about
    // 772 seconds, or 12:52.
    QCOMPARE(pace(1), QStringLiteral("12:52"));
    QCOMPARE(pace(2), QStringLiteral("12.1"));
    // A setting other than 0 and 1 converts nothing.
    QCOMPARE(pace(3), QStringLiteral("7.5"));
}

void TestPerformancesModel::routeEditRebuildsItsRows()
{
    PerformancesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.noteRoute(route(0, QStringLiteral("Hill"), 5, 0, QStringLiteral("Up")));
    model.noteRoute(route(1, QStringLiteral("Lake"), 10, 0, QStringLiteral("Round")));
    model.addRows({row(0, Date{1, 1, 1998}, ElapsedTime{0, 30, 0}, 0), row(1, Date{2, 1, 1998}, ElapsedTime{0, 30, 0}, 1),
                   row(2, Date{3, 1, 1998}, ElapsedTime{0, 30, 0}, 0)});
    // Created after the rows are in, so it counts only what the two route calls below cause.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // An older copy of a known route does not replace the newer one.
    model.noteRoute(route(0, QStringLiteral("Hill"), 99, 0, QStringLiteral("Old copy")));
    model.updateRoute(route(0, QStringLiteral("Hill"), 6, 0, QStringLiteral("Steeper")), DistanceUnit::Miles);
    // The list reads 2, 1, 0, so the two rows on the edited route are not neighbours; one signal
    // still has to cover both. The count also shows that the older copy announced no change.
    QCOMPARE(changed.count(), 1);
    const auto text = [&model](std::uint32_t record, int column) {
        return model.data(model.index(*model.findRecord(record), column)).toString();
    };
    QCOMPARE(text(0, PerformancesModel::DistanceColumn), QStringLiteral("6"));
    QCOMPARE(text(2, PerformancesModel::DescriptionColumn), QStringLiteral("Steeper"));
    // Rebuilt with distances in miles: 6 miles in half an hour is 19.3 kph.
    QCOMPARE(text(2, PerformancesModel::PaceColumn), QStringLiteral("19.3"));
    // Record 1 is on the other route and keeps its kilometres: 10 km in half an hour is 20.0.
    // Rebuilt in miles it would show 32.2.
    QCOMPARE(text(1, PerformancesModel::PaceColumn), QStringLiteral("20.0"));
}

void TestPerformancesModel::countingSortsAsAStableSortDoes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("damagedDate");
    for (const auto kind : {PerformanceRowOrder::Kind::DateAscending, PerformanceRowOrder::Kind::DateDescending,
                            PerformanceRowOrder::Kind::Time, PerformanceRowOrder::Kind::Route}) {
        const QByteArray name = QByteArray::number(static_cast<int>(kind));
        QTest::newRow(name + " by counting") << static_cast<int>(kind) << false;
        // A month of 100 has a key of nine digits: the comparison sort takes over.
        QTest::newRow(name + " with a damaged date") << static_cast<int>(kind) << true;
    }
}

void TestPerformancesModel::countingSortsAsAStableSortDoes()
{
    QFETCH(int, kind);
    QFETCH(bool, damagedDate);

    // Routes 1 and 3 share a rank, and route 0 has the highest one although its number is the
    // lowest, so sorting by route number would be noticed.
    std::vector<quint32> ranks(65536, 0);
    ranks[0] = 3;
    ranks[1] = 1;
    ranks[2] = 2;
    ranks[3] = 1;
    const PerformanceRowOrder order(static_cast<PerformanceRowOrder::Kind>(kind), &ranks);
    std::vector<PerformanceRow> rows = spreadRows(0, 3000);
    // Untimed rows, which the time orders put after every timed one.
    for (std::size_t i = 0; i < rows.size(); i += 11)
        rows[i].time = ElapsedTime{};
    if (damagedDate)
        rows[1234].date = Date{1, 100, 1998};
    std::vector<PerformanceRow> expected = rows;
    std::stable_sort(expected.begin(), expected.end(), order);

    std::vector<PerformanceRow> sorted = rows;
    PerformanceRowSort::sort(sorted, order);
    // Each entry is a position in the unsorted rows: positions[i] tells which of them belongs in
    // place i. The rows themselves have to stay unsorted for that, which is why the sort above
    // works on a copy.
    const std::vector<std::uint32_t> positions = PerformanceRowSort::permutation(rows, order);
    QCOMPARE(positions.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Comparing record indexes is stricter than checking the order: rows with equal keys must
        // also keep the sequence they came in.
        QCOMPARE(sorted[i].index, expected[i].index);
        QCOMPARE(rows[positions[i]].index, expected[i].index);
    }

    // Merging sorted rows in keeps the order, wherever they go.
    std::vector<PerformanceRow> more = spreadRows(5000, 500);
    // Merging needs both sides sorted by the same order beforehand; sorted already is.
    std::stable_sort(more.begin(), more.end(), order);
    PerformanceRowSort::mergeInto(sorted, more, order);
    QCOMPARE(sorted.size(), std::size_t{3500});
    QVERIFY(std::is_sorted(sorted.begin(), sorted.end(), order));
}

void TestPerformancesModel::backgroundSortKeepsPersistentIndexes()
{
    PerformancesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A threshold of 0 sends even a list of 2000 rows to the background worker, so the test needs
    // no huge list.
    model.setBackgroundSortFrom(0);
    model.addRows(spreadRows(0, 2000));
    const QPersistentModelIndex first(model.index(*model.findRecord(10), 2));
    const QPersistentModelIndex second(model.index(*model.findRecord(1500), 0));
    // The spy has to exist before the sort is requested, or it could miss the signal.
    QSignalSpy sorted(&model, &PerformancesModel::sorted);

    model.requestSort(PerformanceRowOrder::Kind::Time);
    // The event loop does not run again until the wait below, so these checks see the state
    // between the request and its result.
    QVERIFY(model.isSorting());
    QCOMPARE(model.pendingOrder(), PerformanceRowOrder::Kind::Time);
    // Until the worker is done the list keeps its order.
    QCOMPARE(model.order(), PerformanceRowOrder::Kind::DateDescending);
    // Runs the event loop until the signal arrives and gives up after ten seconds; the time is a
    // limit, not a delay.
    QVERIFY(sorted.wait(10000));
    QVERIFY(!model.isSorting());
    QCOMPARE(model.order(), PerformanceRowOrder::Kind::Time);
    QVERIFY(isInOrder(model, PerformanceRowOrder(PerformanceRowOrder::Kind::Time)));
    QCOMPARE(model.rowAt(first.row()).index, 10u);
    QCOMPARE(first.column(), 2);
    QCOMPARE(model.rowAt(second.row()).index, 1500u);
}

void TestPerformancesModel::changeDuringABackgroundSortIsSortedAgain()
{
    PerformancesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setBackgroundSortFrom(0);
    model.noteRoute(route(0, QStringLiteral("Lake"), 10, 1, QStringLiteral("Round the lake")));
    model.noteRoute(route(1, QStringLiteral("Hill"), 5, 0, QStringLiteral("Up the hill")));
    model.addRows(spreadRows(0, 2000));
    QSignalSpy sorted(&model, &PerformancesModel::sorted);

    model.requestSort(PerformanceRowOrder::Kind::Time);
    // While the worker sorts a copy: a row is added (in the old order), one removed, one marked.
    model.addRow(row(9000, Date{1, 1, 2001}, ElapsedTime{0, 0, 1}));
    // Record 9000 is from 2001, newer than all generated dates, and so stands at the top by now;
    // this row and the next one are counted with it in place.
    model.removeRowAt(5);
    model.markInUse(7);
    // The record index is kept because row 7 will hold another record once the list is sorted.
    const std::uint32_t marked = model.rowAt(7).index;
    // And then another order is asked for: only that one comes into force.
    model.requestSort(PerformanceRowOrder::Kind::Route);
    QVERIFY(sorted.wait(10000));
    // The request for the time order was overtaken, so it must not announce a finished sort of its
    // own.
    QCOMPARE(sorted.count(), 1);
    QCOMPARE(model.order(), PerformanceRowOrder::Kind::Route);
    // 2000 rows, plus the one added, minus the one removed: a result sorted from the earlier copy
    // must not undo either change.
    QCOMPARE(model.rowCount(), 2000);
    std::vector<quint32> ranks(65536, 0);
    // Routes 2 and 3 were not noted, so they stay at rank 0 and their rows come ahead of Hill and
    // Lake.
    ranks[1] = 1;
    ranks[0] = 2;
    QVERIFY(isInOrder(model, PerformanceRowOrder(PerformanceRowOrder::Kind::Route, &ranks)));
    QVERIFY(model.findRecord(9000));
    QVERIFY(model.rowAt(*model.findRecord(marked)).inUse());
}

// Supplies main() with an application object, which the event loop behind the waits for the sorted
// signal needs. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestPerformancesModel)
#include "tst_performancesmodel.moc"
