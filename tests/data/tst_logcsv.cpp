// Performances out to comma-separated values and back in: the round trip, the quoting, the
// header in any order, the lines an import refuses with nothing stored, and the files of other
// programs it reads (other line ends, unit words and an 8-bit encoding).

#include "data/csvimport.h"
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
    // Route numbers are private to a log, so each is swapped for the route's name and distance and
    // then zeroed. Two logs that number the same routes differently give equal lists, while a
    // difference in any encoded field still shows in the hex.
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

// QtTest runs init() and cleanup() around each test function and each row of its data, so the
// tests share no records and may change the store freely. The expected indexes and counts below
// rest on the five records that init() lays down, one of them deleted.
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
    void otherProgramsFileIsRead_data();
    void otherProgramsFileIsRead();
    void knownFullWidthNameOfAnOlderProgramIsFound();
    void exportLogWritesTheWholeLog();

private:
    // Checks `text` against the routes the store holds at the time of the call and stores nothing.
    // Kilometres is the unit for a distance whose line names none.
    LogCsv::ParsedImport parse(const QByteArray& text) const
    {
        return LogCsv::parse(text, m_store->routes(), DistanceUnit::Kilometres);
    }

    // Declared before the store so that it outlives it: the log's files are in this directory.
    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<LogStore> m_store;
    // The log's path on disk, for tests that compare the file's bytes and not what the store
    // reports.
    QString m_path;
};

// Builds five records: index 0 plain, 1 without time or note, 2 with a note that needs quoting, 3
// deleted and 4 with a note of full width. Four are live, and the next record saved gets index 5.
void TestLogCsv::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    m_store = std::make_unique<LogStore>();
    // One note holds a comma, quotes, a CRLF and letters outside ASCII, so a single record takes
    // the writer and the parser through all their quoting and encoding cases.
    Performance odd = run(1, 9, 75, 3, QStringLiteral("Hot, \"very\" hot\r\nand a second line; grüße"));
    odd.temperature = -12;
    odd.weight = 71;
    odd.heartRate = 160;
    odd.effort = 0;
    // One hundred bytes is the longest note an import accepts, so this one fills its field to the
    // end.
    Performance full = run(0, 10, 30, 0, QString(100, QLatin1Char('x')));
    full.effort = 4;
    m_path = LogFixture::openLog(*m_env, *m_store, {run(0, 1, 30), run(0, 2, 0, 0, QStringLiteral("")), odd, run(1, 4, 40), full});
    // A delete keeps the record's place in the file, so the record after it stays at index 4 and
    // the count stays at five.
    m_store->deletePerformance(3);
}

// The store goes first, as its files are in the directory that is removed next.
void TestLogCsv::cleanup()
{
    m_store.reset();
    m_env.reset();
}

// A field is put in quotes only when it holds a comma, a quote, a line feed or a carriage return;
// an empty field stays bare.
void TestLogCsv::quoting_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("plain") << "Hill loop" << QByteArray("Hill loop");
    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\"");
    // Each inner quote is doubled before the outer pair goes round, so the field ends in three:
    // two for the one in the text and one that closes it.
    QTest::newRow("quote") << "say \"hi\"" << QByteArray("\"say \"\"hi\"\"\"");
    QTest::newRow("line break") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "e" would become part of \x9f.
    QTest::newRow("utf-8") << QStringLiteral("grüße") << QByteArray("gr\xc3\xbc\xc3\x9f" "e");
}

void TestLogCsv::quoting()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, written);
    QCOMPARE(LogCsv::quoted(field), written);
}

// Compares the export byte for byte. Splitting at the line feed leaves the carriage return on each
// piece, which shows that lines end in CRLF.
void TestLogCsv::exportWritesHeaderAndLines()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    LogCsv::write(out, *m_store->performances(), m_store->routes(), DistanceUnit::Kilometres);
    const QList<QByteArray> lines = out.data().split('\n');
    QCOMPARE(lines.at(0), QByteArray("date,route,distance,distance unit,time,pace,effort,temperature,weight,heart rate,notes\r"));
    // The pace is a speed: 5 km in half an hour is 10.0 km an hour. A temperature of 0 is written,
    // as it is a real reading, while weight and heart rate are left blank.
    QCOMPARE(lines.at(1), QByteArray("2026-03-01,Hill loop,5,kilometres,0:30:00,10.0,Moderate,0,,,Day 1\r"));
    // A record without a time has no pace, so that column is empty and not a division by zero; the
    // time itself is still written as 0:00:00.
    QCOMPARE(lines.at(2), QByteArray("2026-03-02,Hill loop,5,kilometres,0:00:00,,Moderate,0,,,\r"));
    // Effort 0 is the hardest, "Very Hard", and 4 the easiest, "Very Easy". The quoted note runs
    // over a line break, so this record takes two pieces of the split.
    QCOMPARE(lines.at(3), QByteArray("2026-03-09,Park run,8,kilometres,1:15:03,6.4,Very Hard,-12,71,160,\"Hot, \"\"very\"\" hot\r"));
    QCOMPARE(lines.at(4), QByteArray("and a second line; gr\xc3\xbc\xc3\x9f" "e\"\r"));
    // The deleted record is not written; the full-width note is.
    QVERIFY(lines.at(5).startsWith("2026-03-10,Hill loop,5,kilometres,0:30:00,10.0,Very Easy,0,,,xxxx"));
    // The header, three records of one line, one of two lines, and the empty piece after the last
    // line feed.
    QCOMPARE(lines.size(), 7);
}

// Exports the four live records and imports them twice: into a new log, where routes must be
// created, and back into their own, where they must be found by name.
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
    // The message looks at the error only if there is one, since it may be evaluated even when the
    // check holds.
    QVERIFY2(!parsed.error, qPrintable(parsed.error ? parsed.error->text() : QString()));
    const CsvImport::Outcome outcome = CsvImport(target).store(parsed.rows);
    // Four, as the deleted record never reached the CSV; the routes created are the two its lines
    // name.
    QCOMPARE(outcome.performances, 4u);
    QCOMPARE(outcome.routesCreated, 2u);
    QCOMPARE(contents(target), exported);

    // Into the log itself: the routes exist, nothing new is made, the records come twice.
    const CsvImport::Outcome again = CsvImport(*m_store).store(parse(ScratchDirectory::readFile(csv)).rows);
    QCOMPARE(again.routesCreated, 0u);
    // The imported records come after the old ones and in the same order, so the list is simply
    // doubled.
    QCOMPARE(contents(*m_store), exported + exported);
    // The log had five records, so the four imported ones are 5 to 8 and index 8 is the copy of 10
    // March. Hill loop has two timed runs of 30 minutes, each now there twice: four in all, level
    // with the first.
    QCOMPARE(m_store->rankLine(8), QStringLiteral("=Best of 4 on Hill loop, level with your best (1 Mar 2026)"));
}

// Exports through a filter, here the test a month's key makes on a date, and in miles.
void TestLogCsv::exportOfANodeWritesItsPerformancesOnly()
{
    m_store->savePerformance(run(0, 5, 33), -1);
    // run() takes only a day, so the month is changed afterwards to get a record outside March.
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
    // Searches the whole file, as the line count alone would not tell which record was left out.
    QVERIFY(!ScratchDirectory::readFile(csv).contains("2026-04-06"));
    // Five miles in kph: 8.05 km in 0.55 h.
    QCOMPARE(lines.at(6), QByteArray("2026-03-05,Hill loop,5,miles,0:33:00,14.6,Moderate,0,,,Day 5\r"));
}

// Columns are found by their names in the header, in either case, with a UTF-8 byte order mark
// before the first name skipped.
void TestLogCsv::headerInAnyOrderAndUnknownColumnsIgnored()
{
    // Hill loop exists already and needs no distance. Canal is new and takes 6.5 from its first
    // line; the later line that names it may leave the distance empty.
    const QByteArray text = "\xEF\xBB\xBF" "Notes,Device,Time,Date,Route,Effort,Distance\n"
                            "\"first, with comma\",watch,0:20:00,2026-04-01,Hill loop,easy,\n"
                            "second,watch,,2026-04-02,Canal,Hard,6.5\n"
                            "\n"
                            "third,phone,0:40:00,2026-04-03,Canal,,\n";
    const LogCsv::ParsedImport parsed = parse(text);
    QVERIFY2(!parsed.error, qPrintable(parsed.error ? parsed.error->text() : QString()));
    QCOMPARE(parsed.rows.size(), std::size_t{3});
    QCOMPARE(parsed.rows[0].performance.notesText(), QStringLiteral("first, with comma"));
    // Effort words are matched without regard to case too: "easy" is 3 on the scale that runs from
    // 0, very hard, to 4, very easy.
    QCOMPARE(parsed.rows[0].performance.effort, quint8{3});
    // An empty time is not an error; it gives a performance without a time.
    QCOMPARE(parsed.rows[1].performance.time, ElapsedTime{});
    QCOMPARE(parsed.rows[2].line, 5);
    CsvImport(*m_store).store(parsed.rows);
    QCOMPARE(m_store->findRouteByName(QStringLiteral("Canal"))->distance, 6.5f);
    // The three rows were stored as 5, 6 and 7. Index 6 is on Canal as well but has no time, so it
    // gets no rank and does not keep index 7 from being the first timed.
    QCOMPARE(m_store->rankLine(7), QStringLiteral("First timed performance on Canal"));
    QCOMPARE(m_store->rankLine(6), QString());
}

// Each tail follows a header of seven columns and one good record, and must give exactly this
// message.
void TestLogCsv::badLineIsRefusedWithNothingStored_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("error");
    // Built by length, since a NUL inside a string literal would end the conversion to QByteArray
    // there.
    const QByteArray nul(1, '\0');
    // The first six fields, all valid, with the comma after the empty weight: whatever is added
    // becomes the notes.
    const QByteArray start = "2026-03-01,Hill loop,,,0:20:00,,";
    const QString sixtyX = QString(60, QLatin1Char('x')) + QStringLiteral("...");
    QTest::newRow("not a date") << QByteArray("2026-02-30,Hill loop,,,0:20:00,,\n")
                                << "Line 4: \"2026-02-30\" is not a date (year-month-day, like 2026-03-12)";
    // Well formed but beyond what a record takes, so it gets a message of its own; 0:60:00 below
    // is no time at all.
    QTest::newRow("time over 9:59:59") << QByteArray("2026-03-01,Hill loop,,,10:00:00,,\n") << "Line 4: the time 10:00:00 is over 9:59:59";
    QTest::newRow("minutes 60") << QByteArray("2026-03-01,Hill loop,,,0:60:00,,\n") << "Line 4: \"0:60:00\" is not a time (h:mm:ss)";
    QTest::newRow("weight 300") << QByteArray("2026-03-01,Hill loop,,,0:20:00,300,\n")
                                << "Line 4: the weight \"300\" is not a whole number from 0 to 255";
    QTest::newRow("unknown route") << QByteArray("2026-03-01,Nowhere,,,0:20:00,,\n")
                                   << "Line 4: the route \"Nowhere\" does not exist and the line gives no distance for it";
    QTest::newRow("bad distance") << QByteArray("2026-03-01,Nowhere,-3,,0:20:00,,\n") << "Line 4: the distance \"-3\" is not a number above 0";
    QTest::newRow("no route") << QByteArray("2026-03-01,,,,0:20:00,,\n") << "Line 4: no route is named";
    // The open quote takes in the rest of the file, yet the message names the line the record
    // starts on.
    QTest::newRow("unclosed quote") << QByteArray("2026-03-01,\"Hill loop,,,0:20:00,,\n") << "Line 4: a quoted field is not closed";

    // A last line cut short would make its route with no distance; one line short of fields is no line.
    QTest::newRow("last line cut short") << QByteArray("2026-03-01,Canal,5") << "Line 4: the line has 3 of the header's 7 fields: it is cut short";
    // The good line that follows does not make up for the short one or get joined to it.
    QTest::newRow("short line, then a good one") << QByteArray("2026-03-01,Canal,5\n") + start + "\n"
                                                 << "Line 4: the line has 3 of the header's 7 fields: it is cut short";
    QTest::newRow("comma in notes not quoted") << start + "wet, windy\n"
                                               << "Line 4: the line has 8 fields, the header only 7: a field with a comma must be in quotes";
    QTest::newRow("unit furlongs") << QByteArray("2026-03-01,Canal,5,furlongs,0:20:00,,\n")
                                   << "Line 4: the distance unit \"furlongs\" is neither kilometres (km) nor miles (mi)";
    // "m" is refused and not guessed at: 5000 m read as miles or kilometres would make an absurd
    // route.
    QTest::newRow("unit m") << QByteArray("2026-03-01,Canal,5000,m,0:20:00,,\n")
                            << "Line 4: the distance unit \"m\" is neither kilometres (km) nor miles (mi)";
    // The unit is checked even where it has no effect, on a known route with no distance given.
    QTest::newRow("unit of a known route") << QByteArray("2026-03-01,Hill loop,,leagues,0:20:00,,\n")
                                           << "Line 4: the distance unit \"leagues\" is neither kilometres (km) nor miles (mi)";
    QTest::newRow("NUL in a route name") << QByteArray("2026-03-01,Can") + nul + "al,5,km,0:20:00,,\n" << "Line 4: the route name holds a NUL byte";
    QTest::newRow("NUL in notes") << start + "wet" + nul + "windy\n" << "Line 4: the notes hold a NUL byte";
    QTest::newRow("NUL in quoted notes") << start + "\"wet" + nul + "\"\n" << "Line 4: the notes hold a NUL byte";
    // "Mühlenweg Runde" fits 15 bytes in Windows-1252, not in UTF-8, as the log would store it.
    QTest::newRow("8-bit name too long in UTF-8") << QByteArray("2026-03-01,M\xFChlenweg Runde,5,,0:20:00,,\n")
                                                  << QStringLiteral("Line 4: the route name \"Mühlenweg Runde\" is longer than 15 bytes");
    // Sixty bytes as read, but each \xE9 becomes two in UTF-8: 120, over the limit of 100. The
    // length is checked on what would be stored.
    QTest::newRow("8-bit notes too long in UTF-8") << start + QByteArray(60, '\xE9') + "\n" << "Line 4: the notes are longer than 100 bytes";

    // Other line ends count as lines.
    QTest::newRow("after a CR line end") << start + "\r2026-02-30,Hill loop,,,0:20:00,,\r"
                                         << "Line 5: \"2026-02-30\" is not a date (year-month-day, like 2026-03-12)";
    QTest::newRow("after a quoted CR and a CRLF") << start + "\"a\rb\"\r\n2026-02-30,Hill loop,,,0:20:00,,\r\n"
                                                  << "Line 6: \"2026-02-30\" is not a date (year-month-day, like 2026-03-12)";

    // What a message quotes is short and on one line; a line is read only up to a limit.
    QTest::newRow("huge date") << QByteArray(5000, 'x') + ",Hill loop,,,0:20:00,,\n"
                               << "Line 4: \"" + sixtyX + "\" is not a date (year-month-day, like 2026-03-12)";
    QTest::newRow("huge route name") << QByteArray("2026-03-01,") + QByteArray(5000, 'x') + ",5,,0:20:00,,\n"
                                     << "Line 4: the route name \"" + sixtyX + "\" is longer than 15 bytes";
    // The line break is replaced by U+FFFD in the message, which stays on one line.
    QTest::newRow("line break in a quoted time") << QByteArray("2026-03-01,Hill loop,,,\"0:2\n0:00\",,\n")
                                                 << QStringLiteral("Line 4: \"0:2\uFFFD0:00\" is not a time (h:mm:ss)");
    QTest::newRow("64 MiB line") << start + QByteArray(64 << 20, 'x') + "\n" << "Line 4: the line is too long (over 64 KiB)";
    QTest::newRow("huge quoted field") << start + '"' + QByteArray(1 << 20, 'x') + "\"\n" << "Line 4: the line is too long (over 64 KiB)";
    // The limit is reached before the end of the file shows that the quote is never closed, so the
    // length is what gets reported. The commas below likewise fail on length and not on their
    // number of fields.
    QTest::newRow("huge unclosed quote") << start + '"' + QByteArray(1 << 20, 'x') << "Line 4: the line is too long (over 64 KiB)";
    QTest::newRow("many empty fields") << QByteArray(1 << 20, ',') + "\n" << "Line 4: the line is too long (over 64 KiB)";
}

// The good record would create the route "New hill", so storing even that one would change both
// the log and the routes file.
void TestLogCsv::badLineIsRefusedWithNothingStored()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, error);
    // The good line before it has a note over two lines, so the bad one is the file's line 4.
    const QByteArray text = "date,route,distance,distance unit,time,weight,notes\n2026-03-05,New hill,4,,0:30:00,,\"two\nlines\"\n" + tail;
    const QByteArray logBefore = ScratchDirectory::readFile(m_path);
    const QByteArray routesBefore = ScratchDirectory::readFile(m_env->path(QStringLiteral("log/routes.dat")));

    // As the import command goes: what is read whole is stored.
    const LogCsv::ParsedImport parsed = parse(text);
    if (!parsed.error)
        CsvImport(*m_store).store(parsed.rows);
    QVERIFY(parsed.error);
    QCOMPARE(parsed.error->text(), error);
    // The good record read before the error is dropped too, so a caller cannot store half a file.
    QVERIFY(parsed.rows.empty());
    QCOMPARE(ScratchDirectory::readFile(m_path), logBefore);
    QCOMPARE(ScratchDirectory::readFile(m_env->path(QStringLiteral("log/routes.dat"))), routesBefore);
}

// Every row is the same three records in another dress: line end, unit word or encoding. Only the
// first gives a distance and a unit; the other two rely on the route it introduces.
void TestLogCsv::otherProgramsFileIsRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("route");
    QTest::addColumn<float>("kilometres");
    const QByteArray header = "date,route,distance,distance unit,notes";
    const auto file = [&header](const char* end, const QByteArray& route, const char* unit, const QByteArray& firstNote) {
        return header + end + "2026-04-01," + route + ",5," + unit + ',' + firstNote + end + "2026-04-02," + route + ",,,\"two" + end
            + "lines\"" + end + "2026-04-03," + route + ",,,three" + end;
    };
    const QList<int> lines{2, 3, 5};
    // A line break inside quotes is part of the note and keeps the file's own form; it is not
    // turned into a line feed.
    const auto notes = [](const char* end) {
        return QStringList{QStringLiteral("one"), QStringLiteral("two") + QLatin1String(end) + QStringLiteral("lines"), QStringLiteral("three")};
    };
    QTest::newRow("LF") << file("\n", "Canal", "km", "one") << lines << notes("\n") << "Canal" << 5.0f;
    QTest::newRow("CRLF") << file("\r\n", "Canal", "km", "one") << lines << notes("\r\n") << "Canal" << 5.0f;
    QTest::newRow("CR only") << file("\r", "Canal", "km", "one") << lines << notes("\r") << "Canal" << 5.0f;
    // Drops the final carriage return: the last record must be read without a line end after it.
    QTest::newRow("CR only, last line without one") << file("\r", "Canal", "km", "one").chopped(1) << lines << notes("\r") << "Canal" << 5.0f;
    QTest::newRow("export's kilometres") << file("\n", "Canal", "kilometres", "one") << lines << notes("\n") << "Canal" << 5.0f;
    QTest::newRow("kilometers") << file("\n", "Canal", "Kilometers", "one") << lines << notes("\n") << "Canal" << 5.0f;
    QTest::newRow("KM") << file("\n", "Canal", "KM", "one") << lines << notes("\n") << "Canal" << 5.0f;
    // The route is kept in the log's unit, so 5 miles arrive as about 8.05 km.
    QTest::newRow("Miles") << file("\n", "Canal", "Miles", "one") << lines << notes("\n") << "Canal" << 8.046736f;
    QTest::newRow("export's miles") << file("\n", "Canal", "miles", "one") << lines << notes("\n") << "Canal" << 8.046736f;
    QTest::newRow("mi") << file("\n", "Canal", "mi", "one") << lines << notes("\n") << "Canal" << 8.046736f;
    QTest::newRow("mile") << file("\n", "Canal", "Mile", "one") << lines << notes("\n") << "Canal" << 8.046736f;
    // In Windows-1252 the bytes \x80, \x93 and \x94 are the euro sign and curly quotes, while in
    // Latin-1 they are control characters, so this row tells the two encodings apart.
    QTest::newRow("Windows-1252 texts") << file("\n", "S\xF6" "der", "km", "Caf\xE9 \x80 \x93hot\x94") << lines
                                        << QStringList{QStringLiteral("Café € “hot”"), QStringLiteral("two\nlines"), QStringLiteral("three")}
                                        << QStringLiteral("Söder") << 5.0f;
}

void TestLogCsv::otherProgramsFileIsRead()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, lines);
    QFETCH(QStringList, notes);
    QFETCH(QString, route);
    QFETCH(float, kilometres);
    const LogCsv::ParsedImport parsed = parse(text);
    QVERIFY2(!parsed.error, qPrintable(parsed.error ? parsed.error->text() : QString()));
    QList<int> read;
    for (const LogCsv::ImportRow& row : parsed.rows)
        read << row.line;
    QCOMPARE(read, lines);

    // Taken before the import, as the new records are stored from this index on in the order of
    // the file.
    const std::uint32_t first = m_store->performances()->count();
    // One route for three lines: the later ones must find the route that the first one makes.
    QCOMPARE(CsvImport(*m_store).store(parsed.rows).routesCreated, 1u);
    const std::optional<Route> created = m_store->findRouteByName(route);
    QVERIFY(created);
    QCOMPARE(created->distance, kilometres);
    QCOMPARE(created->nameBytes, route.toUtf8());
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const auto index = first + static_cast<std::uint32_t>(i);
        const Performance stored = m_store->performances()->read(index);
        QCOMPARE(stored.routeNumber, created->number);
        QCOMPARE(stored.notesText(), notes.at(i));
        // Stored as UTF-8, as the program writes every note.
        const QByteArray utf8 = notes.at(i).toUtf8();
        // Read from the file itself, since notesText() could decode an 8-bit note to the same text
        // and hide how it was stored.
        QCOMPARE(LogFixture::recordBytes(m_path, index).mid(PerformanceRecord::kNotes, utf8.size()), utf8);
    }
}

// A name already in the routes is accepted even though its UTF-8 form is over the 15 bytes allowed
// for a new one. Neither line gives a distance, so a failed match would be an error.
void TestLogCsv::knownFullWidthNameOfAnOlderProgramIsFound()
{
    // Fifteen bytes of Windows-1252, which export writes as sixteen of UTF-8.
    RouteRecord record;
    const QByteArray name = "M\xFChlenweg Runde";
    // All fifteen bytes are copied with no terminator after them.
    std::copy(name.begin(), name.end(), record.name.begin());
    RouteTable routes;
    routes.add(Route::fromRecord(record, 7));
    // The same name as export writes it and as the older record holds it; both must come out as
    // one text and find the route.
    for (const QByteArray& written : {QStringLiteral("Mühlenweg Runde").toUtf8(), name}) {
        const LogCsv::ParsedImport parsed = LogCsv::parse("date,route\n2026-04-01," + written + "\n", routes, DistanceUnit::Kilometres);
        QVERIFY2(!parsed.error, qPrintable(parsed.error ? parsed.error->text() : QString()));
        QCOMPARE(parsed.rows.at(0).routeName, QStringLiteral("Mühlenweg Runde"));
        QVERIFY(routes.findByName(parsed.rows.at(0).routeName));
    }
}

void TestLogCsv::exportLogWritesTheWholeLog()
{
    const QString csv = m_env->path(QStringLiteral("whole.csv"));
    // A file is already there, so the export has to replace it and not add to it.
    m_env->writeFile(QStringLiteral("whole.csv"), "an older export");
    // Kept before the store is closed, as the export needs the path afterwards.
    const QString path = m_store->path();
    m_store->closeDiscardingUntitled(); // the command line opens the log itself
    LogExport::exportLog(path, csv, DistanceUnit::Kilometres);
    const QByteArray written = ScratchDirectory::readFile(csv);
    QVERIFY(written.startsWith("date,route,"));
    QCOMPARE(written.count("\r\n"), 6); // header, four records, one note's line break
    QVERIFY_THROWS_EXCEPTION(CError, LogExport::exportLog(m_env->path(QStringLiteral("missing.log")), csv, DistanceUnit::Kilometres));
    // A log that cannot be opened must fail before the target is touched: the earlier export is
    // still whole.
    QCOMPARE(ScratchDirectory::readFile(csv), written);
}

QTEST_GUILESS_MAIN(TestLogCsv)
#include "tst_logcsv.moc"
