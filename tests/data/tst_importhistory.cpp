// An import is one step of the history, read back from the bytes of the files: an undo marks its
// records and its new routes deleted, each keeping its slot, and takes the routes out of the
// table; a redo gives back the import's bytes exactly; each sends the signals the windows follow.
// An undo is refused while a new route has another performance, a redo while another route has
// the name of one of its routes. A disk that fails part way is tst_importundofailure's.

#include "data/csvimport.h"
#include "data/loghistory.h"
#include "errortext.h"
#include "importlines.h"
#include "logfixture.h"
#include "platform/cerror.h"
#include "platform/recordfile.h"
#include "storesignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

using LogFixture::routeList;
using LogFixture::run;

namespace {

/** More lines than a block of records, so that each pass over the log's status bytes takes two blocks. */
constexpr int kLines = 5000;
/** The fixture's records; the import's come after them. */
constexpr std::uint32_t kRecordsBefore = 3;

/** `bytes` with the first byte of each of `count` records of `size` from `first` on set to 1, as a delete leaves them. */
QByteArray markedDeleted(QByteArray bytes, std::size_t size, std::uint32_t first, std::uint32_t count)
{
    for (std::uint32_t i = first; i < first + count; ++i)
        bytes[static_cast<qsizetype>(i * size)] = char(1);
    return bytes;
}

/** The route numbers that routeBestChanged named, in ascending order. */
QList<quint16> movedBests(QSignalSpy& spy)
{
    QList<quint16> routes;
    for (const QList<QVariant>& arguments : spy)
        routes << arguments.at(0).value<quint16>();
    spy.clear();
    std::sort(routes.begin(), routes.end());
    return routes;
}

RouteRecord routeNamed(const QString& name)
{
    RouteRecord record;
    record.setNameText(name);
    record.distance = 4.0f;
    return record;
}

} // namespace

class TestImportHistory final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void undoAndRedoACsvImport();
    void undoIsRefusedWhileANewRouteIsUsed_data();
    void undoIsRefusedWhileANewRouteIsUsed();
    void undoWhileTheRoutesFileIsHeldChangesNothing();
    void redoIsRefusedWhileANameIsTaken();
    void aRouteRenamedMeanwhileLeavesAndComesBackRenamed();
    void aNewChangeDropsTheUndoneImport();
    void descriptionSaysWhatWasImported_data();
    void descriptionSaysWhatWasImported();
    void anImportOfNothingIsNoStep();

private:
    QString routesPath() const { return m_env->path(QStringLiteral("log/routes.dat")); }
    LogHistory& history() { return m_store->history(); }
    void importCsv(int lines, const QStringList& routes);

    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<LogStore> m_store;
    QString m_path;
};

void TestImportHistory::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    m_store = std::make_unique<LogStore>();
    m_path = LogFixture::openLog(*m_env, *m_store, {run(0, 1, 30), run(0, 2, 25), run(1, 3, 40)});
}

void TestImportHistory::cleanup()
{
    m_store.reset();
    m_env.reset();
}

void TestImportHistory::importCsv(int lines, const QStringList& routes)
{
    const QString csv = m_env->writeFile(QStringLiteral("import.csv"), ImportLines::csv(lines, routes));
    const CsvImport::FileOutcome outcome = CsvImport(*m_store).importFile(csv, DistanceUnit::Kilometres);
    QVERIFY(!outcome.error);
    QCOMPARE(outcome.stored.performances, std::uint32_t(lines));
}

void TestImportHistory::undoAndRedoACsvImport()
{
    const QByteArray logBefore = ScratchDirectory::readFile(m_path);
    const QByteArray routesBefore = ScratchDirectory::readFile(routesPath());
    const QString rankBefore = m_store->rankLine(0);
    StoreSignals log(*m_store);
    QSignalSpy bests(m_store.get(), &LogStore::routeBestChanged);
    // The import's Hill loop lines are faster than the log's best there, and its two routes are new.
    importCsv(kLines, {QStringLiteral("Hill loop"), QStringLiteral("Canal"), QStringLiteral("Ridge")});
    const QStringList importSignals = log.take();
    const QList<quint16> importBests = movedBests(bests);
    QCOMPARE(importBests, (QList<quint16>{0, 2, 3}));
    const QByteArray logImported = ScratchDirectory::readFile(m_path);
    const QByteArray routesImported = ScratchDirectory::readFile(routesPath());
    QCOMPARE(logImported.left(logBefore.size()), logBefore);
    QCOMPARE(routesImported.left(routesBefore.size()), routesBefore);
    QCOMPARE(history().size(), std::size_t{1});

    QVERIFY(history().undo());
    // Every record of the import keeps its slot, marked deleted; so do the two routes.
    QCOMPARE(ScratchDirectory::readFile(m_path), markedDeleted(logImported, PerformanceRecord::kSize, kRecordsBefore, kLines));
    QCOMPARE(ScratchDirectory::readFile(routesPath()), markedDeleted(routesImported, RouteLayout::kSize, 2, 2));
    QCOMPARE(routeList(*m_store), (QStringList{"0 Hill loop", "1 Park run"}));
    QStringList removed;
    for (std::uint32_t i = 0; i < kLines; ++i)
        removed << QStringLiteral("performanceRemoved %1").arg(kRecordsBefore + i);
    QCOMPARE(log.take(), removed + QStringList({"routeRemoved 2", "routeRemoved 3"}));
    QCOMPARE(movedBests(bests), importBests);
    QVERIFY(m_store->isRouteBest(1));
    QCOMPARE(m_store->rankLine(0), rankBefore);
    QVERIFY(!history().canUndo());

    // The redo gives back the import's bytes exactly, with the signals the import sent.
    QVERIFY(history().redo());
    QCOMPARE(ScratchDirectory::readFile(m_path), logImported);
    QCOMPARE(ScratchDirectory::readFile(routesPath()), routesImported);
    QCOMPARE(routeList(*m_store), (QStringList{"0 Hill loop", "1 Park run", "2 Canal", "3 Ridge"}));
    QCOMPARE(log.take(), importSignals);
    QCOMPARE(movedBests(bests), importBests);
    QVERIFY(!m_store->isRouteBest(1));
    QVERIFY(!history().canRedo());
}

void TestImportHistory::undoIsRefusedWhileANewRouteIsUsed_data()
{
    QTest::addColumn<qint64>("index");
    QTest::newRow("a new performance on it") << qint64{-1};
    QTest::newRow("an older performance moved onto it") << qint64{1};
}

void TestImportHistory::undoIsRefusedWhileANewRouteIsUsed()
{
    QFETCH(qint64, index);
    importCsv(3, {QStringLiteral("Canal")});
    const LogChange import = history().toUndo();
    QCOMPARE(m_store->findRouteByName(QStringLiteral("Canal"))->number, quint16{2});
    m_store->savePerformance(run(2, 20, 33), index);
    const QByteArray logBefore = ScratchDirectory::readFile(m_path);
    const QByteArray routesBefore = ScratchDirectory::readFile(routesPath());
    StoreSignals log(*m_store);

    // The history takes the later change back first; the store refuses whatever reaches it.
    QCOMPARE(errorText([&] { m_store->applyChange(import, LogChange::Direction::Back); }),
             QStringLiteral("The import cannot be undone: its new route Canal is used by the performance of 20 Mar 2026, which is not "
                            "part of the import. Nothing was changed."));
    QCOMPARE(ScratchDirectory::readFile(m_path), logBefore);
    QCOMPARE(ScratchDirectory::readFile(routesPath()), routesBefore);
    QCOMPARE(log.take(), QStringList());
    QVERIFY(m_store->findRouteByName(QStringLiteral("Canal")));

    QVERIFY(history().undo());
    QVERIFY(history().undo());
    QVERIFY(!m_store->findRouteByName(QStringLiteral("Canal")));
}

void TestImportHistory::undoWhileTheRoutesFileIsHeldChangesNothing()
{
    importCsv(kLines, {QStringLiteral("Canal")});
    const QByteArray logImported = ScratchDirectory::readFile(m_path);
    StoreSignals log(*m_store);
    {
        // Another program has the routes file open: the undo is refused before the log is touched.
        RecordFile held(RouteLayout::kSize);
        held.open(routesPath(), RecordFile::OpenMode::OpenExisting);
        QVERIFY(errorText([&] { history().undo(); }).contains(QLatin1String("already open")));
    }
    QCOMPARE(ScratchDirectory::readFile(m_path), logImported);
    QCOMPARE(log.take(), QStringList());
    QVERIFY(history().canUndo());
    QVERIFY(history().undo());
    QCOMPARE(ScratchDirectory::readFile(m_path), markedDeleted(logImported, PerformanceRecord::kSize, kRecordsBefore, kLines));
}

void TestImportHistory::redoIsRefusedWhileANameIsTaken()
{
    importCsv(3, {QStringLiteral("Canal")});
    QVERIFY(history().undo());
    // A route of the import's name, made in the route form meanwhile, which is no step of the history.
    QCOMPARE(m_store->saveRoute(routeNamed(QStringLiteral("Canal")), std::nullopt).route.number, quint16{3});
    QVERIFY(history().canRedo());
    const QByteArray logBefore = ScratchDirectory::readFile(m_path);
    const QByteArray routesBefore = ScratchDirectory::readFile(routesPath());
    StoreSignals log(*m_store);

    QCOMPARE(errorText([&] { history().redo(); }),
             QStringLiteral("The import cannot be made again: another route is named Canal now, as a route of the import was. "
                            "Nothing was changed."));
    QCOMPARE(ScratchDirectory::readFile(m_path), logBefore);
    QCOMPARE(ScratchDirectory::readFile(routesPath()), routesBefore);
    QCOMPARE(log.take(), QStringList());
    QVERIFY(history().canRedo());

    QCOMPARE(m_store->saveRoute(routeNamed(QStringLiteral("Canal 2")), quint16{3}).outcome, LogStore::RouteSave::Outcome::Saved);
    QVERIFY(history().redo());
    QCOMPARE(routeList(*m_store), (QStringList{"0 Hill loop", "1 Park run", "2 Canal", "3 Canal 2"}));
}

void TestImportHistory::aRouteRenamedMeanwhileLeavesAndComesBackRenamed()
{
    importCsv(3, {QStringLiteral("Canal")});
    RouteRecord renamed = m_store->findRouteByNumber(2)->record;
    renamed.setNameText(QStringLiteral("Towpath"));
    QCOMPARE(m_store->saveRoute(renamed, quint16{2}).outcome, LogStore::RouteSave::Outcome::Saved);
    const QByteArray routesRenamed = ScratchDirectory::readFile(routesPath());

    QVERIFY(history().undo());
    QCOMPARE(ScratchDirectory::readFile(routesPath()), markedDeleted(routesRenamed, RouteLayout::kSize, 2, 1));
    QVERIFY(!m_store->findRouteByName(QStringLiteral("Towpath")));
    // The name the import gave is free again, and so is its new one.
    QCOMPARE(m_store->saveRoute(routeNamed(QStringLiteral("Canal")), std::nullopt).route.number, quint16{3});

    QVERIFY(history().redo());
    QCOMPARE(routeList(*m_store), (QStringList{"0 Hill loop", "1 Park run", "2 Towpath", "3 Canal"}));
    QCOMPARE(ScratchDirectory::readFile(routesPath()).left(routesRenamed.size()), routesRenamed);
    QCOMPARE(m_store->performances()->read(kRecordsBefore).routeNumber, quint16{2});
}

void TestImportHistory::aNewChangeDropsTheUndoneImport()
{
    importCsv(kLines, {QStringLiteral("Hill loop"), QStringLiteral("Canal")});
    QVERIFY(history().undo());
    const QByteArray logUndone = ScratchDirectory::readFile(m_path);
    QCOMPARE(m_store->savePerformance(run(0, 4, 26), -1), kRecordsBefore + kLines);
    QVERIFY(!history().canRedo());
    QCOMPARE(history().size(), std::size_t{1});
    QVERIFY(history().undo());
    QVERIFY(!history().undo());
    // The import's slots stay deleted, and so does the new record after them.
    const QByteArray log = ScratchDirectory::readFile(m_path);
    QCOMPARE(log.left(logUndone.size()), logUndone);
    QCOMPARE(log.at(logUndone.size()), char(PerformanceRecord::kDeleted));
    QVERIFY(!m_store->findRouteByName(QStringLiteral("Canal")));
}

void TestImportHistory::descriptionSaysWhatWasImported_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("routes");
    QTest::addColumn<QString>("description");
    QTest::newRow("one line") << 1 << QStringList{"Hill loop"} << "import of 1 performance";
    QTest::newRow("routes of the log") << 12 << QStringList{"Hill loop", "Park run"} << "import of 12 performances";
    QTest::newRow("a new route") << 12 << QStringList{"Hill loop", "Canal"} << "import of 12 performances and 1 new route";
    QTest::newRow("new routes") << 12 << QStringList{"Canal", "Ridge", "Hill loop"} << "import of 12 performances and 2 new routes";
}

void TestImportHistory::descriptionSaysWhatWasImported()
{
    QFETCH(int, lines);
    QFETCH(QStringList, routes);
    QFETCH(QString, description);
    QSignalSpy recorded(&history(), &LogHistory::changeRecorded);
    importCsv(lines, routes);
    QCOMPARE(recorded.count(), 1);
    QCOMPARE(recorded.at(0).at(0).toString(), description);
    QCOMPARE(history().toUndo().description, description);
    QVERIFY(history().undo());
    QCOMPARE(history().toRedo().description, description);
}

void TestImportHistory::anImportOfNothingIsNoStep()
{
    m_store->deletePerformance(0);
    QSignalSpy recorded(&history(), &LogHistory::changeRecorded);
    const CsvImport::Outcome outcome = CsvImport(*m_store).store({});
    QCOMPARE(outcome.performances, 0u);
    QCOMPARE(recorded.count(), 0);
    QCOMPARE(history().size(), std::size_t{1});
    QCOMPARE(history().toUndo().kind, LogChange::Kind::PerformanceDeleted);
}

QTEST_GUILESS_MAIN(TestImportHistory)
#include "tst_importhistory.moc"
