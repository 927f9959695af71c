// The points of the weight, heart-rate and route times graphs over a fixture log: date order,
// record order within a date, deleted records skipped but counted, values of 0 and untimed
// efforts left out, English labels whatever the locale, and the running average drawn through
// the route times.

#include "data/graphpoints.h"
#include "data/performancesfile.h"
#include "fixturelogs.h"
#include "scratchdirectory.h"

#include <QLocale>
#include <QtTest>

#include <clocale>

// Checks which records GraphPoints picks from a log, in what order, and how GraphSeries keeps,
// labels and sorts them. init writes the fixture log to a scratch directory and opens it as
// m_file; bodyPoints and routeTimePoints then select from it by a DateKey, and indexesOf and
// valuesOf turn the resulting series into plain lists that QCOMPARE can compare. The tests of the
// running average, of sorting and of the series itself build their points by hand and do not read
// the log.
Q_DECLARE_METATYPE(DateKey)
Q_DECLARE_METATYPE(GraphPoints::BodyValue)

using GraphPoints::BodyValue;
using Indexes = QList<std::uint32_t>;
using Values = QList<float>;

namespace {

// A point without a record index becomes ~0U (4294967295), so it shows up as a mismatch in the
// comparison instead of shortening the list.
Indexes indexesOf(const GraphSeries& points)
{
    Indexes indexes;
    for (std::size_t i = 0; i < points.size(); ++i)
        indexes.append(points.recordIndex(i).value_or(~0U));
    return indexes;
}

Values valuesOf(const GraphSeries& points)
{
    Values values;
    for (std::size_t i = 0; i < points.size(); ++i)
        values.append(points.value(i));
    return values;
}

} // namespace

class TestGraphPoints final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Qt calls init before each test function and again for each data row, so a row starts
        // from a newly written log. The directory comes first because the log's path is made from
        // it.
        m_directory = std::make_unique<ScratchDirectory>();
        const QString log = FixtureLogs::graphLog().writePerformances(m_directory->path(QStringLiteral("graphs.log")));
        m_file.open(log);
    }

    void cleanup()
    {
        // The file is closed before the directory that holds it goes, since some platforms refuse
        // to delete a file that is still open.
        m_file.close();
        m_directory.reset();
    }

    void labelsAreEnglishDates_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("label");
        QTest::newRow("5 March 1998") << 5 << 3 << 1998 << "Mar 05 98";
        QTest::newRow("5 January 1997") << 5 << 1 << 1997 << "Jan 05 97";
        QTest::newRow("31 December 1999") << 31 << 12 << 1999 << "Dec 31 99";
        // 2000 leaves 0 after the century is taken off, which has to be written as two digits, as
        // the day is.
        QTest::newRow("year 2000 keeps two digits") << 1 << 1 << 2000 << "Jan 01 00";
        QTest::newRow("May") << 9 << 5 << 2024 << "May 09 24";
        // Month 13 has no name: the label gets question marks in its place, and the day and year
        // are still written.
        QTest::newRow("a month no record can hold") << 9 << 13 << 2024 << "??? 09 24";
    }

    void labelsAreEnglishDates()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QString, label);
        const Date date{quint8(day), quint8(month), quint16(year)};
        QCOMPARE(GraphPoints::dateLabel(date), label);
    }

    // Month names could come from Qt's default locale or from the C library's, so both are
    // switched to German, where March would not read "Mar". On a system without de_DE.UTF-8,
    // setlocale returns null and changes nothing, and the QLocale half alone is tested.
    void labelsStayEnglishInAnotherLanguage()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        const QString label = GraphPoints::dateLabel(Date{5, 3, 1998});
        // Both locales are reset before the comparison: a failing QCOMPARE returns from the
        // function at once and would leave German set for the tests that follow.
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(before);
        QCOMPARE(label, QStringLiteral("Mar 05 98"));
    }

    void bodyPointsFollowDateOrder_data()
    {
        QTest::addColumn<BodyValue>("value");
        QTest::addColumn<DateKey>("key");
        QTest::addColumn<Indexes>("indexes");
        QTest::addColumn<Values>("values");
        // Record 3 is deleted; 2 has no heart rate, 1 and 7 have no weight; 7's status 2 is live.
        // Record 4 (1 Feb 1998) was stored after later dates and comes before them; records 0 and 5
        // share 5 March 1998 and keep their record order.
        QTest::newRow("weight, all years") << BodyValue::Weight << DateKeys::kAllYears << Indexes{4, 0, 5, 7, 2, 6}
                                           << Values{73, 72, 72, 74, 71, 255};
        // Record 1 leads here as the one of 1997; it is missing from the weight rows because it
        // has no weight.
        QTest::newRow("heart rate, all years") << BodyValue::HeartRate << DateKeys::kAllYears << Indexes{1, 4, 0, 5, 6}
                                               << Values{72, 148, 150, 155, 255};
        // The year key drops record 6, which is of 31 December 1999 and ends the list for all
        // years.
        QTest::newRow("weight, 1998") << BodyValue::Weight << DateKeys::yearKey(1998) << Indexes{4, 0, 5, 7, 2}
                                      << Values{73, 72, 72, 74, 71};
        // Of the 1998 records, 4 is of February and 2 of April, so 0, 5 and 7 remain.
        QTest::newRow("weight, March 1998") << BodyValue::Weight << DateKeys::monthKey(1998, 3) << Indexes{0, 5, 7}
                                            << Values{72, 72, 74};
        QTest::newRow("heart rate, 1997") << BodyValue::HeartRate << DateKeys::yearKey(1997) << Indexes{1} << Values{72};
        // 1997 does have record 1, but without a weight: the result is an empty series, not a
        // point at 0.
        QTest::newRow("weight, 1997: none entered") << BodyValue::Weight << DateKeys::yearKey(1997) << Indexes{} << Values{};
        QTest::newRow("a year without performances") << BodyValue::Weight << DateKeys::yearKey(2005) << Indexes{} << Values{};
    }

    void bodyPointsFollowDateOrder()
    {
        QFETCH(BodyValue, value);
        QFETCH(DateKey, key);
        QFETCH(Indexes, indexes);
        QFETCH(Values, values);
        const GraphSeries points = GraphPoints::bodyPoints(m_file, key, value);
        // The indexes are compared as well as the values because records 0 and 5 both weigh 72:
        // swapping them would not show in the values.
        QCOMPARE(indexesOf(points), indexes);
        QCOMPARE(valuesOf(points), values);
    }

    void bodyPointsAreLabelledWithTheirDates()
    {
        // This is the same selection as the "weight, all years" row, so the six labels belong to
        // records 4, 0, 5, 7, 2 and 6.
        const GraphSeries points = GraphPoints::bodyPoints(m_file, DateKeys::kAllYears, BodyValue::Weight);
        QStringList labels;
        for (std::size_t i = 0; i < points.size(); ++i)
            labels << points.label(i);
        // Two performances of one day keep one label each; the order is the dates', not the file's.
        QCOMPARE(labels, (QStringList{"Feb 01 98", "Mar 05 98", "Mar 05 98", "Mar 20 98", "Apr 07 98", "Dec 31 99"}));
    }

    void routeTimesLeaveOutUntimedAndOtherRoutes_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<DateKey>("key");
        QTest::addColumn<Indexes>("indexes");
        QTest::addColumn<Values>("seconds");
        // Record 2 has no time and record 3 is deleted; both are on Hill.
        QTest::newRow("Hill, all years") << 0 << DateKeys::kAllYears << Indexes{4, 0, 5, 7} << Values{2820, 2710, 3723, 2640};
        // Record 4, of 1 February, falls out; the other three Hill times are of March.
        QTest::newRow("Hill, March 1998") << 0 << DateKeys::monthKey(1998, 3) << Indexes{0, 5, 7} << Values{2710, 3723, 2640};
        QTest::newRow("Lake, all years") << 1 << DateKeys::kAllYears << Indexes{1, 6} << Values{3120, 36000};
        // Lake's two timed records are of 1997 and 1999, so the year between them gives an empty
        // series.
        QTest::newRow("Lake, 1998") << 1 << DateKeys::yearKey(1998) << Indexes{} << Values{};
        // No record carries route number 9, which counts as nothing found and not as an error.
        QTest::newRow("a route nobody ran") << 9 << DateKeys::kAllYears << Indexes{} << Values{};
    }

    void routeTimesLeaveOutUntimedAndOtherRoutes()
    {
        QFETCH(int, route);
        QFETCH(DateKey, key);
        QFETCH(Indexes, indexes);
        QFETCH(Values, seconds);
        const GraphSeries points = GraphPoints::routeTimePoints(m_file, key, quint16(route));
        QCOMPARE(indexesOf(points), indexes);
        QCOMPARE(valuesOf(points), seconds);
    }

    void anEmptyLogGivesNoPoints()
    {
        PerformancesFile empty;
        // init writes graphs.log and nothing under this name, so the log opened here has no
        // records. A second PerformancesFile is used so that m_file keeps the fixture open for
        // cleanup.
        empty.open(m_directory->path(QStringLiteral("empty.log")));
        QVERIFY(GraphPoints::bodyPoints(empty, DateKeys::kAllYears, BodyValue::Weight).empty());
        QVERIFY(GraphPoints::routeTimePoints(empty, DateKeys::kAllYears, 0).empty());
    }

    void runningAverage_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("window");
        QTest::addColumn<Values>("averages");
        // A point's average covers itself and up to window - 1 points before it. The third is (1 +
        // 2 + 3) / 3 = 2; the sixth has a full window and drops the first value: (2 + 3 + 4 + 5 +
        // 6) / 5 = 4.
        QTest::newRow("fewer than the window at the start") << Values{1, 2, 3, 4, 5, 6, 7} << 5 << Values{1, 1.5, 2, 2.5, 3, 4, 5};
        QTest::newRow("one point") << Values{2710} << 5 << Values{2710};
        QTest::newRow("none") << Values{} << 5 << Values{};
        QTest::newRow("a window of one is the values") << Values{3, 1, 2} << 1 << Values{3, 1, 2};
        // The fifth average still holds the outlier: (36000 + 4 * 60) / 5 = 7248. From the sixth
        // on it must be exactly 60, with nothing of the 36000 left behind.
        QTest::newRow("an old outlier leaves the window") << Values{36000, 60, 60, 60, 60, 60, 60} << 5
                                                            << Values{36000, 18030, 12040, 9045, 7248, 60, 60};
    }

    void runningAverage()
    {
        QFETCH(Values, values);
        QFETCH(int, window);
        QFETCH(Values, averages);
        // The points share one date and have no record, as their order and values are what the
        // average works on.
        GraphSeries points;
        for (const float value : values)
            points.addDated(Date{1, 1, 2000}, value, std::nullopt);
        const std::vector<float> got = GraphPoints::runningAverage(points, window);
        QCOMPARE(Values(got.begin(), got.end()), averages);
    }

    void orderByDate_data()
    {
        QTest::addColumn<QList<Date>>("dates");
        // The points' record indexes, in the order they come out; they went in as 0, 1, 2, ...
        QTest::addColumn<Indexes>("indexes");
        QTest::addColumn<Values>("averages");
        // Dates are given as day, month, year, so jan2 is 2 January. dec31 has the highest day and
        // month of the four and is still the earliest.
        const Date jan1{1, 1, 2000};
        const Date jan2{2, 1, 2000};
        const Date feb1{1, 2, 2000};
        const Date dec31{31, 12, 1999};
        QTest::newRow("in date order already") << QList<Date>{dec31, jan1, jan2} << Indexes{0, 1, 2} << Values{0, 0.5F, 1.5F};
        // The point values are the indexes 3, 1, 2, 0 after sorting, so the averages over two are
        // 3, (3 + 1) / 2 = 2, (1 + 2) / 2 = 1.5 and (2 + 0) / 2 = 1.
        QTest::newRow("a back-filled week") << QList<Date>{feb1, jan1, jan2, dec31} << Indexes{3, 1, 2, 0} << Values{3, 2, 1.5F, 1};
        // The sort has to be stable: 1 and 3 share 1 January, 0 and 2 share 2 January, and each
        // pair stays in the order it was added.
        QTest::newRow("one date keeps record order") << QList<Date>{jan2, jan1, jan2, jan1} << Indexes{1, 3, 0, 2}
                                                     << Values{1, 2, 1.5F, 1};
        // 1 February 1999 has the lowest day yet comes second, and 31 January 2000 comes last
        // despite its month: the year decides first, then the month, then the day.
        QTest::newRow("days before months before years") << QList<Date>{Date{1, 2, 1999}, Date{31, 1, 2000}, Date{2, 1, 1999}}
                                                         << Indexes{2, 0, 1} << Values{2, 1, 0.5F};
        QTest::newRow("none") << QList<Date>{} << Indexes{} << Values{};
    }

    void orderByDate()
    {
        QFETCH(QList<Date>, dates);
        QFETCH(Indexes, indexes);
        QFETCH(Values, averages);
        GraphSeries series;
        // The position serves as both value and record index, so a point whose parts were
        // separated by the sort can be recognised below.
        for (qsizetype i = 0; i < dates.size(); ++i)
            series.addDated(dates[i], float(i), std::uint32_t(i));
        series.orderByDate();
        QCOMPARE(indexesOf(series), indexes);
        // Each point keeps its value and its date with its record.
        for (std::size_t i = 0; i < series.size(); ++i) {
            // Each point was added with a record index, so the optional holds a value here.
            QCOMPARE(series.value(i), float(*series.recordIndex(i)));
            QCOMPARE(series.label(i), GraphPoints::dateLabel(dates[qsizetype(*series.recordIndex(i))]));
        }
        // The running average follows the dates: each point's mean with the point before it.
        const std::vector<float> got = GraphPoints::runningAverage(series, 2);
        QCOMPARE(Values(got.begin(), got.end()), averages);
    }

    void orderByDateLeavesLabelledPointsInPlace()
    {
        // The labels stand in falling order, so a sort by their text would swap them. Such points
        // have no date to sort by.
        GraphSeries series({GraphPoint{.label = QStringLiteral("1999"), .value = 1, .recordIndex = std::nullopt},
                            GraphPoint{.label = QStringLiteral("1998"), .value = 2, .recordIndex = std::nullopt}});
        series.orderByDate();
        QCOMPARE(series.label(0), QStringLiteral("1999"));
        QCOMPARE(series.label(1), QStringLiteral("1998"));
    }

    void seriesKeepDatesAndLabels()
    {
        GraphSeries series;
        series.addDated(Date{5, 3, 1998}, 72, 7);
        series.addDated(Date{31, 12, 1999}, 73, std::nullopt);
        QCOMPARE(series.size(), std::size_t(2));
        QCOMPARE(series.label(0), QStringLiteral("Mar 05 98"));
        // "Dec 31 99" has nine characters; the length has to match the label made from the date.
        QCOMPARE(series.labelLength(1), qsizetype(9));
        QCOMPARE(series.recordIndex(0), std::optional<std::uint32_t>(7));
        QCOMPARE(series.recordIndex(1), std::nullopt);
        // A point with a label of its own keeps it, and the dated ones before it keep theirs.
        series.add(GraphPoint{.label = QStringLiteral("Week 1"), .value = 5.5F, .recordIndex = std::nullopt});
        // An index just below the largest 32-bit number has to come back unchanged and not be
        // mistaken for a point without a record.
        series.addDated(Date{1, 1, 2000}, 74, 0xfffffffeU);
        QCOMPARE(series.label(0), QStringLiteral("Mar 05 98"));
        QCOMPARE(series.label(1), QStringLiteral("Dec 31 99"));
        QCOMPARE(series.label(2), QStringLiteral("Week 1"));
        QCOMPARE(series.labelLength(2), qsizetype(6));
        QCOMPARE(series.label(3), QStringLiteral("Jan 01 00"));
        QCOMPARE(series.value(2), 5.5F);
        QCOMPARE(series.recordIndex(3), std::optional<std::uint32_t>(0xfffffffeU));
        // point() puts a whole GraphPoint together, and it must agree with recordIndex() even
        // after labelled and dated points have been mixed.
        QCOMPARE(series.point(0).recordIndex, std::optional<std::uint32_t>(7));
    }

private:
    std::unique_ptr<ScratchDirectory> m_directory;
    PerformancesFile m_file;
};

// The guiless main creates no QApplication, so a test added here cannot use widgets.
QTEST_GUILESS_MAIN(TestGraphPoints)
#include "tst_graphpoints.moc"
