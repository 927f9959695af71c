// The years and months of a log, as the date tree shows them: computed without any widget.

#include "data/performancesfile.h"
#include "data/yearmonthindex.h"
#include "loggenerator.h"
#include "testlog.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <map>
#include <set>

using YearMonths = std::map<quint16, std::vector<quint8>>;
// The alias is needed because the comma inside std::map<quint16, ...> would split the macro's
// argument in two.
Q_DECLARE_METATYPE(YearMonths)
Q_DECLARE_METATYPE(Performance)

namespace {

// Copies the index into a plain map that QCOMPARE can check in one go. The months stay in the
// order the index gives them, so a wrong order fails as well as a wrong month.
YearMonths contents(const YearMonthIndex& index)
{
    YearMonths result;
    for (const quint16 year : index.years())
        result[year] = index.months(year);
    return result;
}

// A performance that differs from others only in what the index looks at. Day 9 exists in every
// month, so a record made here is damaged only if its year or month is.
Performance on(quint16 year, quint8 month, bool deleted = false)
{
    Performance p;
    p.date = Date{9, month, year};
    p.status = deleted ? PerformanceRecord::kDeleted : 0;
    return p;
}

} // namespace

class TestYearMonthIndex final : public QObject {
    Q_OBJECT

private slots:
    void fromFile_data()
    {
        QTest::addColumn<QList<Performance>>("records");
        QTest::addColumn<YearMonths>("expected");
        QTest::newRow("empty log") << QList<Performance>{} << YearMonths{};
        // March and January 1997 come before May 1996 in the file, yet the index must give 1996
        // first and January ahead of March.
        QTest::newRow("unsorted records") << QList<Performance>{on(1997, 3), on(1997, 1), on(1996, 5)}
                                          << YearMonths{{1996, {5}}, {1997, {1, 3}}};
        QTest::newRow("one node per month") << QList<Performance>{on(2001, 6), on(2001, 6), on(2001, 6)}
                                            << YearMonths{{2001, {6}}};
        // 1995 has nothing but a deleted record, so the whole year is missing; 1996 keeps February
        // and loses August.
        QTest::newRow("deleted records are passed over")
            << QList<Performance>{on(1995, 7, true), on(1996, 2), on(1996, 8, true)} << YearMonths{{1996, {2}}};
        QTest::newRow("interleaved years") << QList<Performance>{on(2000, 12), on(1999, 1), on(2000, 1), on(1999, 12)}
                                           << YearMonths{{1999, {1, 12}}, {2000, {1, 12}}};
        // A damaged month byte makes the record no performance: it is left out.
        QTest::newRow("damaged months") << QList<Performance>{on(1998, 0), on(1998, 13), on(1998, 255), on(1998, 4)}
                                        << YearMonths{{1998, {4}}};
    }

    void fromFile()
    {
        QFETCH(QList<Performance>, records);
        QFETCH(YearMonths, expected);
        // Declared before the file, so it is destroyed after it: the file is closed by the time
        // the directory is removed.
        QTemporaryDir dir;
        PerformancesFile file;
        file.open(TestLog().addAll(records).writePerformances(dir.filePath(QStringLiteral("log"))));
        QCOMPARE(contents(YearMonthIndex::of(file)), expected);
    }

    void damagedRecordsAreCounted_data()
    {
        QTest::addColumn<QList<Performance>>("records");
        QTest::addColumn<int>("damaged");
        QTest::addColumn<bool>("foreign");
        // Seconds run from 0 to 59, so 60 is the first value out of range. The date is sound,
        // which shows that the time counts too.
        Performance lateSeconds = on(2001, 5);
        lateSeconds.time.seconds = 60;
        // 2000 is divisible by 400 and so a leap year, which makes this 29 February a real day.
        Performance leapDay = on(2000, 2);
        leapDay.date.day = 29;
        // 1900 is divisible by 100 but not by 400, so it had no 29 February and the record is
        // damaged.
        Performance noLeapDay = on(1900, 2);
        noLeapDay.date.day = 29;
        QTest::newRow("empty log") << QList<Performance>{} << 0 << false;
        // A deleted record is neither sound nor damaged, and a log of nothing else is not foreign.
        QTest::newRow("only deleted records") << QList<Performance>{on(1995, 7, true)} << 0 << false;
        QTest::newRow("leap day") << QList<Performance>{leapDay} << 0 << false;
        // Year 0, year 10000, second 60 and 29 February 1900 make four. The one sound record of
        // June 2001 is enough to keep the log from being foreign.
        QTest::newRow("one sound among damaged")
            << QList<Performance>{on(0, 3), on(10000, 3), lateSeconds, noLeapDay, on(2001, 6)} << 4 << false;
        // Month 0 and second 60 make two; the deleted record is not counted. Foreign means damaged
        // records and no sound one.
        QTest::newRow("nothing sound") << QList<Performance>{on(1998, 0), lateSeconds, on(1995, 7, true)} << 2 << true;
    }

    void damagedRecordsAreCounted()
    {
        QFETCH(QList<Performance>, records);
        QFETCH(int, damaged);
        QFETCH(bool, foreign);
        QTemporaryDir dir;
        PerformancesFile file;
        file.open(TestLog().addAll(records).writePerformances(dir.filePath(QStringLiteral("log"))));
        const YearMonthIndex index = YearMonthIndex::of(file);
        QCOMPARE(int(index.damagedRecords()), damaged);
        QCOMPARE(index.isForeign(), foreign);
    }

    void addTellsWhatIsNew_data()
    {
        QTest::addColumn<quint16>("year");
        QTest::addColumn<quint8>("month");
        QTest::addColumn<bool>("newYear");
        QTest::addColumn<bool>("newMonth");
        QTest::newRow("known month") << quint16(1997) << quint8(3) << false << false;
        QTest::newRow("new month of a known year") << quint16(1997) << quint8(4) << false << true;
        QTest::newRow("new year") << quint16(1980) << quint8(1) << true << true;
        // Month 0 adds the year alone: the year is new, but no month is reported or kept.
        QTest::newRow("new year without a month") << quint16(2020) << quint8(0) << true << false;
        QTest::newRow("known year without a month") << quint16(1997) << quint8(0) << false << false;
    }

    void addTellsWhatIsNew()
    {
        QFETCH(quint16, year);
        QFETCH(quint8, month);
        QFETCH(bool, newYear);
        QFETCH(bool, newMonth);
        YearMonthIndex index;
        // Each row is judged against an index that holds only March 1997.
        index.add(Date{1, 3, 1997});
        const YearMonthIndex::Addition first = index.add(Date{2, month, year});
        QCOMPARE(first.newYear, newYear);
        QCOMPARE(first.newMonth, newMonth);
        QVERIFY(index.containsYear(year));
        QCOMPARE(index.containsMonth(year, month), month != 0);
        // Another day of the same month brings nothing new, and a year added without a month is
        // not new the second time either.
        const YearMonthIndex::Addition again = index.add(Date{3, month, year});
        QVERIFY(!again.newYear);
        QVERIFY(!again.newMonth);
    }

    void largeGeneratedLogMatchesARecount()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.log"));
        LogGenerator generator;
        generator.records = 20000;
        generator.years = 8;
        generator.deletedEvery = 7;
        generator.writePerformances(path);

        std::set<std::pair<quint16, quint8>> expected;
        for (std::uint32_t i = 0; i < generator.records; ++i) {
            // Asks the generator for the record again instead of reading it from the file, so a
            // reading error can't slip into the expected months.
            const Performance p = generator.performance(i);
            if (!p.isDeleted())
                expected.insert({p.date.year, p.date.month});
        }
        PerformancesFile file;
        file.open(path);
        std::set<std::pair<quint16, quint8>> found;
        const YearMonthIndex index = YearMonthIndex::of(file);
        for (const quint16 year : index.years()) {
            const std::vector<quint8> months = index.months(year);
            // The set below sorts whatever it is given, so the order of the months has to be
            // checked here.
            QVERIFY(std::is_sorted(months.begin(), months.end()));
            for (const quint8 month : months)
                found.insert({year, month});
        }
        QCOMPARE(found, expected);
    }
};

// Nothing here needs an application object, so the tests run without one.
QTEST_APPLESS_MAIN(TestYearMonthIndex)
#include "tst_yearmonthindex.moc"
