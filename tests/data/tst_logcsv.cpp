// Performances out to comma-separated values and back in: the round trip, the quoting, the
// header in any order, and the lines an import refuses with nothing stored.

#include "data/datekey.h"
#include "data/logcsv.h"
#include "data/logexport.h"
#include "logfixture.h"
#include "platform/cerror.h"

#include <QBuffer>
#include <QtTest>

using LogFixture::run;

namespace {

/** The live records of `store` with their route names in place of numbers, for comparing logs. */
QStringList contents(const LogStore& store)
{
    QStringList lines;
    store.performances()->forEachLive(0, store.performances()->count(), [&](std::uint32_t, const Performance& p) {
        Performance unnumbered = p;
        const auto route = store.findRouteByNumber(p.routeNumber);
        unnumbered.routeNumber = 0;
        lines << QStringLiteral("%1 %2 | %3").arg(route ? route->name : QStringLiteral("?")).arg(route ? route->distance : 0.0f)
                     .arg(QString::fromLatin1(LogFixture::encoded(unnumbered).toHex()));
        return true;
    });
    return lines;
}

} // namespace

class TestLogCsv final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void quoting_data();
    void quoting();
    void exportWritesHeaderAndLines();
    void exportThenImportGivesTheSameRecords();
    void exportOfANodeWritesItsPerformancesOnly();
    void headerInAnyOrderAndUnknownColumnsIgnored();
    void badLineIsRefusedWithNothingStored_data();
    void badLineIsRefusedWithNothingStored();
    void exportLogWritesTheWholeLog();

private:
    LogCsv::ParsedImport parse(const QByteArray& text) const
    {
        return LogCsv::parse(text, m_store->routes(), DistanceUnit::Kilometres);
    }

    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<LogStore> m_store;
    QString m_path;
};

void TestLogCsv::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    m_store = std::make_unique<LogStore>();
    Performance odd = run(1, 9, 75, 3, QStringLiteral("Hot, \"very\" hot\r\nand a second line; grüße"));
    odd.temperature = -12;
    odd.weight = 71;
    odd.heartRate = 160;
    odd.effort = 0;
    Performance full = run(0, 10, 30, 0, QString(100, QLatin1Char('x')));
    full.effort = 4;
    m_path = LogFixture::openLog(*m_env, *m_store, {run(0, 1, 30), run(0, 2, 0, 0, QStringLiteral("")), odd, run(1, 4, 40), full});
    m_store->deletePerformance(3);
}

void TestLogCsv::cleanup()
{
    m_store.reset();
    m_env.reset();
}

void TestLogCsv::quoting_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("plain") << "Hill loop" << QByteArray("Hill loop");
    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\"");
    QTest::newRow("quote") << "say \"hi\"" << QByteArray("\"say \"\"hi\"\"\"");
    QTest::newRow("line break") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
    QTest::newRow("utf-8") << QStringLiteral("grüße") << QByteArray("gr\xc3\xbc\xc3\x9f" "e");
}

void TestLogCsv::quoting()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, written);
    QCOMPARE(LogCsv::quoted(field), written);
}

void TestLogCsv::exportWritesHeaderAndLines()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    LogCsv::write(out, *m_store->performances(), m_store->routes(), DistanceUnit::Kilometres);
    const QList<QByteArray> lines = out.data().split('\n');
    QCOMPARE(lines.at(0), QByteArray("date,route,distance,distance unit,time,pace,effort,temperature,weight,heart rate,notes\r"));
    QCOMPARE(lines.at(1), QByteArray("2026-03-01,Hill loop,5,kilometres,0:30:00,10.0,Moderate,0,,,Day 1\r"));
    QCOMPARE(lines.at(2), QByteArray("2026-03-02,Hill loop,5,kilometres,0:00:00,,Moderate,0,,,\r"));
    QCOMPARE(lines.at(3), QByteArray("2026-03-09,Park run,8,kilometres,1:15:03,6.4,Very Hard,-12,71,160,\"Hot, \"\"very\"\" hot\r"));
    QCOMPARE(lines.at(4), QByteArray("and a second line; gr\xc3\xbc\xc3\x9f" "e\"\r"));
    // The deleted record is not written; the full-width note is.
    QVERIFY(lines.at(5).startsWith("2026-03-10,Hill loop,5,kilometres,0:30:00,10.0,Very Easy,0,,,xxxx"));
    QCOMPARE(lines.size(), 7);
}

void TestLogCsv::exportThenImportGivesTheSameRecords()
{
    const QString csv = m_env->path(QStringLiteral("out.csv"));
    LogExport::writeFile(csv, *m_store->performances(), m_store->routes(), DistanceUnit::Kilometres);
    const QStringList exported = contents(*m_store);

    // Into an empty log in a directory without routes: the routes are made from the lines.
    LogStore target;
    const QString emptyDirectory = m_env->makeDirectory(QStringLiteral("empty"));
    target.loadNamed(emptyDirectory + QStringLiteral("/new.log"));
    const LogCsv::ParsedImport parsed = LogCsv::parse(ScratchDirectory::readFile(csv), target.routes(), DistanceUnit::Kilometres);
    QVERIFY2(!parsed.error, qPrintable(parsed.error ? parsed.error->text() : QString()));
    const LogStore::ImportOutcome outcome = target.importPerformances(parsed.rows);
    QCOMPARE(outcome.performances, 4u);
    QCOMPARE(outcome.routesCreated, 2u);
    QCOMPARE(contents(target), exported);

    // Into the log itself: the routes exist, nothing new is made, the records come twice.
    const LogStore::ImportOutcome again = m_store->importPerformances(parse(ScratchDirectory::readFile(csv)).rows);
    QCOMPARE(again.routesCreated, 0u);
    QCOMPARE(contents(*m_store), exported + exported);
    QCOMPARE(m_store->rankLine(8), QStringLiteral("=Best of 4 on Hill loop, level with your best (1 Mar 2026)"));
}

void TestLogCsv::exportOfANodeWritesItsPerformancesOnly()
{
    m_store->savePerformance(run(0, 5, 33), -1);
    m_store->savePerformance([] {
        Performance april = run(0, 6, 34);
        april.date.month = 4;
        return april;
    }(), -1);
    const DateKey march = DateKeys::monthKey(2026, 3);
    const QString csv = m_env->path(QStringLiteral("march.csv"));
    LogExport::writeFile(csv, *m_store->performances(), m_store->routes(), DistanceUnit::Miles,
                         [&march](const Performance& p) { return DateKeys::matchesDateKey(march, p.date); });
    const QList<QByteArray> lines = ScratchDirectory::readFile(csv).split('\n');
    QCOMPARE(lines.size(), 8); // header, five in March (one note over two lines), the end
    QVERIFY(!ScratchDirectory::readFile(csv).contains("2026-04-06"));
    // Five miles in kph: 8.05 km in 0.55 h.
    QCOMPARE(lines.at(6), QByteArray("2026-03-05,Hill loop,5,miles,0:33:00,14.6,Moderate,0,,,Day 5\r"));
}

void TestLogCsv::headerInAnyOrderAndUnknownColumnsIgnored()
{
    const QByteArray text = "\xEF\xBB\xBF" "Notes,Device,Time,Date,Route,Effort,Distance\n"
                            "\"first, with comma\",watch,0:20:00,2026-04-01,Hill loop,easy,\n"
                            "second,watch,,2026-04-02,Canal,Hard,6.5\n"
                            "\n"
                            "third,phone,0:40:00,2026-04-03,Canal,,\n";
    const LogCsv::ParsedImport parsed = parse(text);
    QVERIFY2(!parsed.error, qPrintable(parsed.error ? parsed.error->text() : QString()));
    QCOMPARE(parsed.rows.size(), std::size_t{3});
    QCOMPARE(parsed.rows[0].performance.notesText(), QStringLiteral("first, with comma"));
    QCOMPARE(parsed.rows[0].performance.effort, quint8{3});
    QCOMPARE(parsed.rows[1].performance.time, ElapsedTime{});
    QCOMPARE(parsed.rows[2].line, 5);
    m_store->importPerformances(parsed.rows);
    QCOMPARE(m_store->findRouteByName(QStringLiteral("Canal"))->distance, 6.5f);
    QCOMPARE(m_store->rankLine(7), QStringLiteral("First timed performance on Canal"));
    QCOMPARE(m_store->rankLine(6), QString());
}

void TestLogCsv::badLineIsRefusedWithNothingStored_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("not a date") << QByteArray("2026-02-30,Hill loop,,0:20:00,")
                                << "Line 4: \"2026-02-30\" is not a date (year-month-day, like 2026-03-12)";
    QTest::newRow("time over 9:59:59") << QByteArray("2026-03-01,Hill loop,,10:00:00,") << "Line 4: the time 10:00:00 is over 9:59:59";
    QTest::newRow("minutes 60") << QByteArray("2026-03-01,Hill loop,,0:60:00,") << "Line 4: \"0:60:00\" is not a time (h:mm:ss)";
    QTest::newRow("weight 300") << QByteArray("2026-03-01,Hill loop,,0:20:00,300")
                                << "Line 4: the weight \"300\" is not a whole number from 0 to 255";
    QTest::newRow("unknown route") << QByteArray("2026-03-01,Nowhere,,0:20:00,")
                                   << "Line 4: the route \"Nowhere\" does not exist and the line gives no distance for it";
    QTest::newRow("bad distance") << QByteArray("2026-03-01,Nowhere,-3,0:20:00,") << "Line 4: the distance \"-3\" is not a number above 0";
    QTest::newRow("no route") << QByteArray("2026-03-01,,,0:20:00,") << "Line 4: no route is named";
    QTest::newRow("unclosed quote") << QByteArray("2026-03-01,\"Hill loop,,0:20:00,") << "Line 4: a quoted field is not closed";
}

void TestLogCsv::badLineIsRefusedWithNothingStored()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, error);
    // The good line before it has a note over two lines, so the bad one is the file's line 4.
    const QByteArray text = "date,route,distance,time,weight,notes\n2026-03-05,New hill,4,0:30:00,,\"two\nlines\"\n" + line + "\n";
    const QByteArray logBefore = ScratchDirectory::readFile(m_path);
    const QByteArray routesBefore = ScratchDirectory::readFile(m_env->path(QStringLiteral("log/routes.dat")));

    const LogCsv::ParsedImport parsed = parse(text);
    QVERIFY(parsed.error);
    QCOMPARE(parsed.error->text(), error);
    QVERIFY(parsed.rows.empty());
    QCOMPARE(ScratchDirectory::readFile(m_path), logBefore);
    QCOMPARE(ScratchDirectory::readFile(m_env->path(QStringLiteral("log/routes.dat"))), routesBefore);
}

void TestLogCsv::exportLogWritesTheWholeLog()
{
    const QString csv = m_env->path(QStringLiteral("whole.csv"));
    m_env->writeFile(QStringLiteral("whole.csv"), "an older export");
    const QString path = m_store->path();
    m_store->closeDiscardingUntitled(); // the command line opens the log itself
    LogExport::exportLog(path, csv, DistanceUnit::Kilometres);
    const QByteArray written = ScratchDirectory::readFile(csv);
    QVERIFY(written.startsWith("date,route,"));
    QCOMPARE(written.count("\r\n"), 6); // header, four records, one note's line break
    QVERIFY_THROWS_EXCEPTION(CError, LogExport::exportLog(m_env->path(QStringLiteral("missing.log")), csv, DistanceUnit::Kilometres));
    QCOMPARE(ScratchDirectory::readFile(csv), written);
}

QTEST_GUILESS_MAIN(TestLogCsv)
#include "tst_logcsv.moc"
