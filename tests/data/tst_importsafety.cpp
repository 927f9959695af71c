// An import stores all of its lines or none, on real files: a disk that fills while the routes or
// the performances are written and a routes file out of route numbers leave the log, the routes
// file and the route table as they were; an import that a crash cut short, at any of its steps,
// is finished or rolled back by the next open of the log, and a log open read-only shows none of
// it or is refused. A file that cannot be read to its end is tst_importread's.

#include "data/csvimport.h"
#include "data/importintent.h"
#include "data/logexport.h"
#include "data/logstore.h"
#include "filesizelimit.h"
#include "importlines.h"
#include "logfixture.h"
#include "platform/cerror.h"
#include "readonlyguard.h"
#include "scratchdirectory.h"
#include "storesignals.h"
#include "testlog.h"

#include <QtTest>

#include <memory>

using LogFixture::routeList;
using LogFixture::run;

namespace {

constexpr int kImportLines = 3000;

/** kImportLines lines on "Hill loop" and two new routes, "Canal" and "Ridge". */
QByteArray importLines()
{
    return ImportLines::csv(kImportLines, {QStringLiteral("Hill loop"), QStringLiteral("Canal"), QStringLiteral("Ridge")});
}

QByteArray routeRecord(const QString& name, float distance, bool live)
{
    return TestLog::encoded(TestLog::RouteFields{.name = name, .distance = distance, .status = static_cast<quint8>(live ? 0 : RouteLayout::kDeleted)}.record());
}

QByteArray performanceRecord(Performance performance, bool live)
{
    performance.status = live ? 0 : PerformanceRecord::kDeleted;
    return TestLog::encoded(performance);
}

/** Every name in `directory`, hidden ones too: a refused import leaves no file behind. */
QStringList namesIn(const QString& directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

/** Routes "R<first>", "R<first + 1>", ... up to "R<end - 1>". */
QByteArray moreRoutes(int first, int end)
{
    TestLog routes;
    for (int i = first; i < end; ++i)
        routes.addRoute({.name = QStringLiteral("R%1").arg(i), .distance = 5.0f});
    return routes.routesBytes();
}

/** Where the parts of an import cut short stand on disk. */
struct CutShort {
    ImportIntent::State state = ImportIntent::State::Pending;
    int routesWritten = 0; // of the two new routes
    int routesLive = 0;
    int recordsWritten = 0; // of the six new performances
    int recordsLive = 0;
    int tornBytes = 0;      // of a record after the last written one
    bool otherRouteAfter = false; // another log's program added a route after the crash
};

} // namespace

Q_DECLARE_METATYPE(CutShort)
Q_DECLARE_METATYPE(ImportIntent::State)

class TestImportSafety final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedImportLeavesFilesAndTable_data();
    void refusedImportLeavesFilesAndTable();
    void cutShortImportIsPutRightByTheNextOpen_data();
    void cutShortImportIsPutRightByTheNextOpen();
    void intentRecordOfAnotherKindIsLeftAlone();
    void cutShortImportInALogOpenReadOnly_data();
    void cutShortImportInALogOpenReadOnly();

private:
    QString directory() const { return m_env->path(QStringLiteral("log")); }
    QString routesPath() const { return m_env->path(QStringLiteral("log/routes.dat")); }
    QString intentPath() const { return ImportIntent::pathFor(m_path); }
    /** The two routes, the five records of the fixture (the fourth deleted), the log let go again. */
    void writeLog();

    std::unique_ptr<ScratchDirectory> m_env;
    QString m_path;
};

void TestImportSafety::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    writeLog();
}

void TestImportSafety::cleanup()
{
    m_env.reset();
}

void TestImportSafety::writeLog()
{
    LogStore store;
    m_path = LogFixture::openLog(*m_env, store, {run(0, 1, 30), run(1, 2, 40), run(0, 3, 31), run(1, 4, 41), run(0, 5, 29)});
    store.deletePerformance(3);
}

void TestImportSafety::refusedImportLeavesFilesAndTable_data()
{
    QTest::addColumn<int>("routesInFile");
    QTest::addColumn<QString>("limitedFile");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("error");
    // The log has room for ten more records: the disk fills while the performances are written.
    QTest::newRow("disk full in the log") << 2 << "log" << qint64{10 * PerformanceRecord::kSize} << "File too large";
    // A routes file larger than the log, with room for half a route: the disk fills while the routes are written.
    QTest::newRow("disk full in the routes file") << 4000 << "routes" << qint64{RouteLayout::kSize / 2} << "File too large";
    QTest::newRow("routes file out of numbers") << 65535 << "" << qint64{0}
                                                << "Could not add 2 routes to <routes>: it holds 65535 routes and can number only 65536";
}

void TestImportSafety::refusedImportLeavesFilesAndTable()
{
    QFETCH(int, routesInFile);
    QFETCH(QString, limitedFile);
    QFETCH(qint64, room);
    QFETCH(QString, error);
    error.replace(QLatin1String("<routes>"), routesPath());
    m_env->writeFile(QStringLiteral("log/routes.dat"), ScratchDirectory::readFile(routesPath()) + moreRoutes(2, routesInFile));
    const QString csvPath = m_env->writeFile(QStringLiteral("import.csv"), importLines());
    LogStore store;
    store.loadNamed(m_path);
    const QByteArray logBefore = ScratchDirectory::readFile(m_path);
    const QByteArray routesBefore = ScratchDirectory::readFile(routesPath());
    const QStringList tableBefore = routeList(store);
    const QStringList namesBefore = namesIn(directory());
    StoreSignals signalsSeen(store);

    QString raised;
    {
        const qint64 limitedSize = limitedFile.isEmpty() ? 0 : QFileInfo(limitedFile == QLatin1String("log") ? m_path : routesPath()).size();
        const auto limit = limitedFile.isEmpty() ? nullptr : std::make_unique<FileSizeLimit>(static_cast<rlim_t>(limitedSize + room));
        try {
            CsvImport(store).importFile(csvPath, DistanceUnit::Kilometres);
        } catch (const CError& e) {
            raised = e.text();
        }
    }
    QVERIFY2(raised.contains(error), qPrintable(raised));
    QCOMPARE(ScratchDirectory::readFile(m_path), logBefore);
    QCOMPARE(ScratchDirectory::readFile(routesPath()), routesBefore);
    QCOMPARE(routeList(store), tableBefore);
    QCOMPARE(signalsSeen.take(), QStringList());
    QCOMPARE(namesIn(directory()), namesBefore);
    if (limitedFile.isEmpty())
        return;

    // With room again the same import goes through, and its routes take the next numbers: the refusal used none up.
    const CsvImport::FileOutcome again = CsvImport(store).importFile(csvPath, DistanceUnit::Kilometres);
    QCOMPARE(again.stored.performances, std::uint32_t{kImportLines});
    QCOMPARE(store.findRouteByName(QStringLiteral("Canal"))->number, quint16(routesInFile));
    QCOMPARE(store.findRouteByName(QStringLiteral("Ridge"))->number, quint16(routesInFile + 1));
}

void TestImportSafety::cutShortImportIsPutRightByTheNextOpen_data()
{
    QTest::addColumn<CutShort>("cut");
    QTest::addColumn<bool>("whole");
    using State = ImportIntent::State;
    QTest::newRow("pending, nothing written") << CutShort{.state = State::Pending} << false;
    QTest::newRow("pending, routes written") << CutShort{.state = State::Pending, .routesWritten = 2} << false;
    QTest::newRow("pending, a route torn") << CutShort{.state = State::Pending, .routesWritten = 1, .tornBytes = 60} << false;
    QTest::newRow("pending, a record torn") << CutShort{.state = State::Pending, .routesWritten = 2, .recordsWritten = 3, .tornBytes = 50} << false;
    QTest::newRow("pending, all written") << CutShort{.state = State::Pending, .routesWritten = 2, .recordsWritten = 6} << false;
    QTest::newRow("pending, a commit taken back part way")
        << CutShort{.state = State::Pending, .routesWritten = 2, .routesLive = 1, .recordsWritten = 6, .recordsLive = 3} << false;
    QTest::newRow("pending, another route added after the crash")
        << CutShort{.state = State::Pending, .routesWritten = 2, .recordsWritten = 6, .otherRouteAfter = true} << false;
    QTest::newRow("committed, nothing live") << CutShort{.state = State::Committed, .routesWritten = 2, .recordsWritten = 6} << true;
    QTest::newRow("committed, routes live")
        << CutShort{.state = State::Committed, .routesWritten = 2, .routesLive = 2, .recordsWritten = 6} << true;
    QTest::newRow("committed, part of the records live")
        << CutShort{.state = State::Committed, .routesWritten = 2, .routesLive = 2, .recordsWritten = 6, .recordsLive = 4} << true;
    QTest::newRow("committed, all live")
        << CutShort{.state = State::Committed, .routesWritten = 2, .routesLive = 2, .recordsWritten = 6, .recordsLive = 6} << true;
    QTest::newRow("committed, another route added after the crash")
        << CutShort{.state = State::Committed, .routesWritten = 2, .recordsWritten = 6, .otherRouteAfter = true} << true;
}

void TestImportSafety::cutShortImportIsPutRightByTheNextOpen()
{
    QFETCH(CutShort, cut);
    QFETCH(bool, whole);
    const QByteArray logBefore = ScratchDirectory::readFile(m_path);
    const QByteArray routesBefore = ScratchDirectory::readFile(routesPath());
    const QByteArray newRoutes[] = {routeRecord(QStringLiteral("Canal"), 6.0f, true), routeRecord(QStringLiteral("Ridge"), 7.0f, true)};
    std::vector<Performance> imported;
    for (int i = 0; i < 6; ++i)
        imported.push_back(run(static_cast<quint16>(i % 4), 10 + i, 20 + i));

    // The files as the crash left them.
    QByteArray routes = routesBefore;
    for (int i = 0; i < cut.routesWritten; ++i)
        routes += i < cut.routesLive ? newRoutes[i] : routeRecord(i == 0 ? QStringLiteral("Canal") : QStringLiteral("Ridge"), 6.0f + i, false);
    QByteArray log = logBefore;
    for (int i = 0; i < cut.recordsWritten; ++i)
        log += performanceRecord(imported[static_cast<std::size_t>(i)], i < cut.recordsLive);
    (cut.recordsWritten > 0 ? log : routes) += QByteArray(cut.tornBytes, '\1');
    const QByteArray otherRoute = routeRecord(QStringLiteral("Other"), 9.0f, true);
    if (cut.otherRouteAfter)
        routes += otherRoute;
    m_env->writeFile(QStringLiteral("log/routes.dat"), routes);
    m_env->writeFile(QStringLiteral("log/training.log"), log);
    ImportIntent::write(intentPath(), ImportIntent{.state = cut.state, .logFirst = 5, .logCount = 6, .routesFirst = 2, .routesCount = 2,
                                                   .routesPath = routesPath()});

    LogStore store;
    store.loadNamed(m_path);
    QVERIFY(!QFile::exists(intentPath()));
    QByteArray expectedLog = logBefore;
    QByteArray expectedRoutes = routesBefore;
    if (whole) {
        for (const Performance& p : imported)
            expectedLog += performanceRecord(p, true);
        expectedRoutes += newRoutes[0] + newRoutes[1];
    } else if (cut.otherRouteAfter) {
        // The other route keeps its number: the import's two stay in the file, marked deleted.
        expectedRoutes += routeRecord(QStringLiteral("Canal"), 6.0f, false) + routeRecord(QStringLiteral("Ridge"), 7.0f, false);
    }
    if (cut.otherRouteAfter)
        expectedRoutes += otherRoute;
    QCOMPARE(ScratchDirectory::readFile(m_path), expectedLog);
    QCOMPARE(ScratchDirectory::readFile(routesPath()), expectedRoutes);
    QCOMPARE(store.findRouteByName(QStringLiteral("Ridge")).has_value(), whole);
    QCOMPARE(store.yearMonths().damagedRecords(), 0u);
}

void TestImportSafety::intentRecordOfAnotherKindIsLeftAlone()
{
    const QByteArray logBefore = ScratchDirectory::readFile(m_path);
    m_env->writeFile(QStringLiteral("log/training.log-import"), "notes of my own");
    LogStore store;
    store.loadNamed(m_path);
    QCOMPARE(ScratchDirectory::readFile(m_path), logBefore);
    QCOMPARE(ScratchDirectory::readFile(intentPath()), QByteArray("notes of my own"));
}

void TestImportSafety::cutShortImportInALogOpenReadOnly_data()
{
    QTest::addColumn<ImportIntent::State>("state");
    QTest::addColumn<bool>("opens");
    // Pending: every record of the import is still marked deleted, so the log shows none of it.
    QTest::newRow("pending") << ImportIntent::State::Pending << true;
    // Committed: part of it may be live; shown or exported, the log would show part of the import.
    QTest::newRow("committed") << ImportIntent::State::Committed << false;
}

void TestImportSafety::cutShortImportInALogOpenReadOnly()
{
    QFETCH(ImportIntent::State, state);
    QFETCH(bool, opens);
    QByteArray log = ScratchDirectory::readFile(m_path);
    log += performanceRecord(run(0, 20, 25), state == ImportIntent::State::Committed) + performanceRecord(run(0, 21, 25), false);
    m_env->writeFile(QStringLiteral("log/training.log"), log);
    const QByteArray routes = ScratchDirectory::readFile(routesPath());
    const ImportIntent intent{.state = state, .logFirst = 5, .logCount = 2, .routesFirst = 2, .routesCount = 0, .routesPath = routesPath()};
    ImportIntent::write(intentPath(), intent);
    const ReadOnlyGuard guard(m_path);
    if (!guard.isValid())
        QSKIP(ReadOnlyGuard::skipReason());

    LogStore store;
    QString opening;
    QString exporting;
    try {
        store.loadNamed(m_path);
    } catch (const CError& e) {
        opening = e.text();
    }
    try {
        LogExport::exportLog(m_path, m_env->path(QStringLiteral("out.csv")), DistanceUnit::Kilometres);
    } catch (const CError& e) {
        exporting = e.text();
    }
    const QString cutShort = QStringLiteral("The log %1 holds an import that was cut short.").arg(m_path);
    QCOMPARE(opening.startsWith(cutShort), !opens);
    QCOMPARE(exporting.startsWith(cutShort), !opens);
    if (opens) {
        QVERIFY(store.isReadOnly());
        QCOMPARE(store.yearMonths().damagedRecords(), 0u);
        QCOMPARE(ScratchDirectory::readFile(m_env->path(QStringLiteral("out.csv"))).count('\n'), 5); // the header and four live records
    }
    QCOMPARE(ScratchDirectory::readFile(m_path), log);
    QCOMPARE(ScratchDirectory::readFile(routesPath()), routes);
    QVERIFY(ImportIntent::read(intentPath()) == std::optional<ImportIntent>(intent));
}

QTEST_GUILESS_MAIN(TestImportSafety)
#include "tst_importsafety.moc"
