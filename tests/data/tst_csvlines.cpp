// The lines of the CSV export against the texts the window shows for the same fields: the export
// formats its numbers itself, straight into its buffer, and must still write exactly what the
// date, time, distance, pace, effort and notes read as in the window, for every pace unit, both
// distance units and the odd values a routes file can hold (no distance, a negative one, one too
// large for a pace, no number at all), and for notes an older 8-bit program wrote.

#include "data/formats.h"
#include "data/logcsv.h"
#include "data/units.h"

#include <QRandomGenerator>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

/** The line as the window's own texts make it, field by field. */
QByteArray windowLine(const Performance& p, const std::optional<Route>& route, DistanceUnit unit)
{
    const auto entered = [](int value) { return value == 0 ? QString() : QString::number(value); };
    const QStringList fields{QString::asprintf("%04u-%02u-%02u", unsigned{p.date.year}, unsigned{p.date.month}, unsigned{p.date.day}),
                             route ? route->name : QString(),
                             route ? Formats::distanceText(*route) : QString(),
                             route ? Units::distanceUnitName(unit) : QString(),
                             Formats::timeText(p.time),
                             route ? Formats::paceText(*route, p.time, unit) : QString(),
                             effortName(p.effort),
                             QString::number(p.temperature),
                             entered(p.weight),
                             entered(p.heartRate),
                             p.notesText()};
    QByteArrayList quoted;
    for (const QString& field : fields)
        quoted << LogCsv::quoted(field);
    return quoted.join(',') + "\r\n";
}

Route routeOf(float distance, quint8 paceUnits, const QString& name = QStringLiteral("Hill, \"the\" loop"))
{
    Route route;
    route.name = name;
    route.distance = distance;
    route.paceUnits = paceUnits;
    route.number = 3;
    return route;
}

Performance workout(ElapsedTime time)
{
    Performance p;
    p.date = Date{9, 3, 2026};
    p.routeNumber = 3;
    p.time = time;
    p.setNotesText(QStringLiteral("Day 1"));
    return p;
}

/** Random bytes of notes: plain text, UTF-8, Windows-1252, quotes, commas and line breaks. */
void fillNotes(Performance& p, QRandomGenerator& random)
{
    static const QByteArray pieces[] = {"easy", ", ", "\"", "\r\n", "gr\xC3\xBC\xC3\x9F" "e", "M\xFCller", "\xEF\xBB\xBF", "\x80\x9F", " "};
    QByteArray notes;
    while (notes.size() < 90 && random.bounded(6) != 0)
        notes += pieces[random.bounded(static_cast<int>(std::size(pieces)))];
    p.notes.fill('\0');
    std::copy(notes.begin(), notes.begin() + std::min<qsizetype>(notes.size(), 100), p.notes.begin());
}

} // namespace

class TestCsvLines final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void paceAndDistanceAreTheWindowsTexts_data();
    void paceAndDistanceAreTheWindowsTexts();
    void linesAreTheWindowsTexts();
    void knownLines_data();
    void knownLines();
};

void TestCsvLines::initTestCase()
{
    // The window prints its numbers in the C locale whatever the desktop's; so does this test's reference.
    std::setlocale(LC_NUMERIC, "C");
}

void TestCsvLines::paceAndDistanceAreTheWindowsTexts_data()
{
    QTest::addColumn<float>("distance");
    QTest::newRow("5") << 5.0f;
    QTest::newRow("marathon") << 42.195f;
    QTest::newRow("a tenth") << 0.1f;
    QTest::newRow("7.77") << 7.77f;
    QTest::newRow("none") << 0.0f;
    QTest::newRow("negative") << -3.5f;
    QTest::newRow("tiny") << 1e-30f;
    QTest::newRow("largest") << std::numeric_limits<float>::max();
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity();
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN();
}

void TestCsvLines::paceAndDistanceAreTheWindowsTexts()
{
    QFETCH(float, distance);
    const ElapsedTime times[] = {{0, 0, 0}, {0, 0, 1}, {0, 30, 0}, {1, 15, 3}, {9, 59, 59}, {255, 59, 59}};
    for (const quint8 paceUnits : {quint8{0}, quint8{1}, quint8{2}, quint8{3}, quint8{4}, quint8{255}}) {
        for (const DistanceUnit unit : {DistanceUnit::Kilometres, DistanceUnit::Miles}) {
            for (const ElapsedTime& time : times) {
                const Route route = routeOf(distance, paceUnits);
                const QByteArray line = LogCsv::line(workout(time), route, unit);
                QCOMPARE(line, windowLine(workout(time), route, unit));
            }
        }
    }
}

void TestCsvLines::linesAreTheWindowsTexts()
{
    QRandomGenerator random(22);
    const float distances[] = {5.0f, 12.5f, 0.0f, 1.6093472f, 100.25f};
    // A route made in the program, not read from its file, may have a name longer than the file holds.
    const QString names[] = {QStringLiteral("Canal"), QStringLiteral("Hill, \"the\" loop"), QString(3000, QLatin1Char('"'))};
    for (int i = 0; i < 5000; ++i) {
        Performance p;
        p.date = Date{static_cast<quint8>(1 + random.bounded(28)), static_cast<quint8>(1 + random.bounded(12)),
                      static_cast<quint16>(1 + random.bounded(9999))};
        p.time = ElapsedTime{static_cast<quint8>(random.bounded(256)), static_cast<quint8>(random.bounded(60)),
                             static_cast<quint8>(random.bounded(60))};
        p.effort = static_cast<quint8>(random.bounded(7));
        p.temperature = static_cast<qint8>(random.bounded(-128, 128));
        p.weight = static_cast<quint8>(random.bounded(3) == 0 ? 0 : random.bounded(256));
        p.heartRate = static_cast<quint8>(random.bounded(3) == 0 ? 0 : random.bounded(256));
        p.routeNumber = 3;
        fillNotes(p, random);
        std::optional<Route> route;
        if (random.bounded(5) != 0)
            route = routeOf(distances[random.bounded(5)], static_cast<quint8>(random.bounded(5)), names[random.bounded(3)]);
        const DistanceUnit unit = random.bounded(2) == 0 ? DistanceUnit::Kilometres : DistanceUnit::Miles;
        const QByteArray expected = windowLine(p, route, unit);
        const QByteArray written = LogCsv::line(p, route, unit);
        QVERIFY2(written == expected, (written.toHex(' ') + "\n" + expected.toHex(' ')).constData());
    }
}

void TestCsvLines::knownLines_data()
{
    QTest::addColumn<Performance>("performance");
    QTest::addColumn<float>("distance");
    QTest::addColumn<int>("paceUnits");
    QTest::addColumn<QByteArray>("line");
    Performance early = workout({0, 25, 30});
    early.date = Date{1, 2, 7};
    early.effort = 9;
    QTest::newRow("year 7, an effort of no name")
        << early << 5.0f << 3 << QByteArray("0007-02-01,\"Hill, \"\"the\"\" loop\",5,kilometres,0:25:30,5:06,,0,,,Day 1\r\n");
    Performance old = workout({1, 2, 3});
    const QByteArray cp1252 = "M\xFCller \x80";
    std::fill(old.notes.begin(), old.notes.end(), '\0');
    std::copy(cp1252.begin(), cp1252.end(), old.notes.begin());
    QTest::newRow("notes of an older program")
        << old << 2.5e6f << 0 << QByteArray("2026-03-09,\"Hill, \"\"the\"\" loop\",2.5e+06,kilometres,1:02:03,2417405.3,Moderate,0,,,M\xC3\xBCller \xE2\x82\xAC\r\n");
    // 0.1 as a float is a little over a tenth: 35,999 s over it are 359,989.99 s per kilometre.
    QTest::newRow("paces past an hour per kilometre")
        << workout({9, 59, 59}) << 0.1f << 3 << QByteArray("2026-03-09,\"Hill, \"\"the\"\" loop\",0.1,kilometres,9:59:59,5999:49,Moderate,0,,,Day 1\r\n");
    QTest::newRow("a negative distance") << workout({0, 0, 7}) << -3.5f << 2
                                        << QByteArray("2026-03-09,\"Hill, \"\"the\"\" loop\",-3.5,kilometres,0:00:07,0:-3,Moderate,0,,,Day 1\r\n");
}

void TestCsvLines::knownLines()
{
    QFETCH(Performance, performance);
    QFETCH(float, distance);
    QFETCH(int, paceUnits);
    QFETCH(QByteArray, line);
    QCOMPARE(LogCsv::line(performance, routeOf(distance, static_cast<quint8>(paceUnits)), DistanceUnit::Kilometres), line);
}

QTEST_GUILESS_MAIN(TestCsvLines)
#include "tst_csvlines.moc"
