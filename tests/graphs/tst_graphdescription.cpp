// The description a screen reader gives of a graph: how many points, from which date or label to
// which, and the lowest and highest value as the graph writes them.

#include "graphs/graphdescription.h"

#include <QtTest>

namespace {

// Compares the whole sentence GraphDescription::of returns with an expected one, row by row. A row
// builds its own GraphSeries, through datedSeries for dated points or straight from labelled ones,
// and describesTheRange runs once per row with that series and its value format. The rows share no
// state, so one can be added or moved without touching the rest.
struct DatedValue {
    Date date;
    float value;
};

GraphSeries datedSeries(const std::vector<DatedValue>& points)
{
    GraphSeries series;
    for (std::size_t i = 0; i < points.size(); ++i)
        series.addDated(points[i].date, points[i].value, std::uint32_t(i));
    return series;
}

// The casts are needed because an int in braces may not narrow to quint8 or quint16.
Date on(int day, int month, int year)
{
    return Date{.day = quint8(day), .month = quint8(month), .year = quint16(year)};
}

} // namespace

Q_DECLARE_METATYPE(GraphSeries)
Q_DECLARE_METATYPE(GraphValueFormat)

class TestGraphDescription final : public QObject {
    Q_OBJECT

private slots:
    void describesTheRange_data()
    {
        QTest::addColumn<GraphSeries>("points");
        QTest::addColumn<GraphValueFormat>("format");
        QTest::addColumn<QString>("description");

        // The lowest value, 61, belongs to the middle point, so the range cannot come from the two
        // ends.
        QTest::newRow("weights over a year")
            << datedSeries({{on(3, 1, 2025), 68}, {on(14, 6, 2025), 61}, {on(2, 12, 2025), 74}}) << GraphValueFormat::Number
            << "3 points from 3 Jan 2025 to 2 Dec 2025, 61 to 74";
        QTest::newRow("dates out of order: the earliest and the latest")
            << datedSeries({{on(5, 3, 2024), 150}, {on(9, 11, 2023), 142}, {on(1, 2, 2025), 160}, {on(30, 6, 2024), 151}})
            << GraphValueFormat::Number << "4 points from 9 Nov 2023 to 1 Feb 2025, 142 to 160";
        // 2470 s is 41 min 10 s; 2882.4 s is 48 min 2.4 s, and the fraction is dropped.
        QTest::newRow("times as the graph writes them")
            << datedSeries({{on(1, 4, 2024), 2470}, {on(8, 4, 2024), 2882.4F}}) << GraphValueFormat::ElapsedTime
            << "2 points from 1 Apr 2024 to 8 Apr 2024, 0:41:10 to 0:48:02";
        // The later point holds the lower value: dates run by time, values by size.
        QTest::newRow("fractions")
            << datedSeries({{on(31, 12, 1999), 10.5F}, {on(1, 1, 2000), 7.25F}}) << GraphValueFormat::Number
            << "2 points from 31 Dec 1999 to 1 Jan 2000, 7.25 to 10.5";
        QTest::newRow("labelled rows: the first and the last label")
            << GraphSeries({{.label = "Jan", .value = 42}, {.label = "Feb", .value = 0}, {.label = "Mar", .value = 80.5F}})
            << GraphValueFormat::Number << "3 points from Jan to Mar, 0 to 80.5";
        QTest::newRow("one point") << datedSeries({{on(29, 2, 2024), 72}}) << GraphValueFormat::Number << "1 point, 29 Feb 2024, 72";
        // Two points on one date still get the full "from ... to" form; the short form is for a
        // single point.
        QTest::newRow("all the same") << datedSeries({{on(1, 5, 2024), 70}, {on(1, 5, 2024), 70}}) << GraphValueFormat::Number
                                      << "2 points from 1 May 2024 to 1 May 2024, 70 to 70";
        QTest::newRow("no points") << GraphSeries() << GraphValueFormat::Number << "No points";
    }

    void describesTheRange()
    {
        QFETCH(GraphSeries, points);
        QFETCH(GraphValueFormat, format);
        QFETCH(QString, description);
        QCOMPARE(GraphDescription::of(points, format), description);
    }
};

QTEST_GUILESS_MAIN(TestGraphDescription)
#include "tst_graphdescription.moc"
