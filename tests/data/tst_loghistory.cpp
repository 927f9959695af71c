// Undo and redo of every change to the open log, read back from the bytes of the files, with
// the signals the windows follow; the history ends with a load.

#include "data/loghistory.h"
#include "logfixture.h"
#include "storesignals.h"

#include <QSignalSpy>
#include <QtTest>

using LogFixture::encoded;
using LogFixture::recordBytes;
using LogFixture::run;

namespace {

// A delete changes the first byte of a record and nothing else, so this is what a deleted p looks
// like in the file. Comparing whole records with it also proves that the date, time and notes
// survive the delete.
QByteArray deletedBytes(const Performance& p)
{
    QByteArray bytes = encoded(p);
    bytes[0] = char(PerformanceRecord::kDeleted);
    return bytes;
}

} // namespace

// QtTest calls init before and cleanup after each test slot, so every test starts with the same
// three records and nothing to undo.
class TestLogHistory final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void undoAndRedoANewPerformance();
    void undoAndRedoAnEdit();
    void undoAndRedoADelete();
    void undoAndRedoARouteDelete();
    void undoingEverythingGivesBackTheFile();
    void aNewChangeDropsTheUndoneOnes();
    void descriptionsNameDateAndRoute();
    void undoBringsBackTheRouteBest();
    void aLoadEndsTheHistory();

private:
    // Declared before the store, so that the store is destroyed first even where cleanup did not
    // run.
    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<LogStore> m_store;
    QString m_path;
};

void TestLogHistory::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    m_store = std::make_unique<LogStore>();
    // The arguments of run begin with the route, the day of March 2026 and the minutes. Records 0
    // and 1 are on route 0 (Hill loop) with 30 and 25 minutes, record 2 is on route 1 (Park run)
    // with 40.
    m_path = LogFixture::openLog(*m_env, *m_store, {run(0, 1, 30), run(0, 2, 25), run(1, 3, 40)});
}

void TestLogHistory::cleanup()
{
    // The store lets go of its files before their directory goes.
    m_store.reset();
    m_env.reset();
}

void TestLogHistory::undoAndRedoANewPerformance()
{
    const Performance added = run(1, 12, 38, 0, QStringLiteral("new"));
    QCOMPARE(m_store->savePerformance(added, -1), 3u);
    // Made after the save, so the lists below hold what undo and redo emit and not the signals of
    // the save itself.
    StoreSignals log(*m_store);

    QVERIFY(m_store->history().undo());
    // Undo does not shorten the file: slot 3 stays and is marked deleted, and the redo below
    // brings the record back in the same slot.
    QCOMPARE(recordBytes(m_path, 3), deletedBytes(added));
    QCOMPARE(log.take(), QStringList{"performanceRemoved 3"});
    QVERIFY(!m_store->history().canUndo());
    QVERIFY(m_store->history().canRedo());

    QVERIFY(m_store->history().redo());
    QCOMPARE(recordBytes(m_path, 3), encoded(added));
    QCOMPARE(log.take(), (QStringList{"performanceAdded 3 new", "performanceDated 2026-3-12"}));
    QVERIFY(!m_store->history().redo());
}

void TestLogHistory::undoAndRedoAnEdit()
{
    const QByteArray original = recordBytes(m_path, 1);
    const Performance edited = run(1, 9, 22, 10, QStringLiteral("edited"));
    m_store->savePerformance(edited, 1);
    StoreSignals log(*m_store);

    QVERIFY(m_store->history().undo());
    QCOMPARE(recordBytes(m_path, 1), original);
    // The signals carry the version that is now in the file: 2 March after the undo, 9 March after
    // the redo.
    QCOMPARE(log.take(), (QStringList{"performanceChanged 1 Day 2", "performanceDated 2026-3-2"}));

    QVERIFY(m_store->history().redo());
    QCOMPARE(recordBytes(m_path, 1), encoded(edited));
    QCOMPARE(log.take(), (QStringList{"performanceChanged 1 edited", "performanceDated 2026-3-9"}));
}

void TestLogHistory::undoAndRedoADelete()
{
    const QByteArray original = recordBytes(m_path, 0);
    m_store->deletePerformance(0);
    QCOMPARE(recordBytes(m_path, 0).at(0), char(PerformanceRecord::kDeleted));
    StoreSignals log(*m_store);

    QVERIFY(m_store->history().undo());
    QCOMPARE(recordBytes(m_path, 0), original);
    // A record that comes back is announced as added, not as changed, because its delete was
    // announced as a removal.
    QCOMPARE(log.take(), (QStringList{"performanceAdded 0 Day 1", "performanceDated 2026-3-1"}));

    QVERIFY(m_store->history().redo());
    QCOMPARE(recordBytes(m_path, 0), deletedBytes(run(0, 1, 30)));
    QCOMPARE(log.take(), QStringList{"performanceRemoved 0"});
}

void TestLogHistory::undoAndRedoARouteDelete()
{
    const QString routesPath = m_env->path(QStringLiteral("log/routes.dat"));
    const QByteArray original = ScratchDirectory::readFile(routesPath);
    // Watched from before the refused delete, so the count of 1 further down also proves that the
    // refusal emitted nothing.
    QSignalSpy removed(m_store.get(), &LogStore::routeRemoved);
    // A route that a live performance uses is not deleted; record 2 is the only one on Park run.
    QCOMPARE(m_store->deleteRoute(1), LogStore::RouteDeletion::InUse);
    QCOMPARE(ScratchDirectory::readFile(routesPath), original);
    m_store->deletePerformance(2);
    QCOMPARE(m_store->deleteRoute(1), LogStore::RouteDeletion::Deleted);
    QCOMPARE(removed.count(), 1);
    QVERIFY(!m_store->findRouteByNumber(1));
    // Routes lie end to end from the start of the file, so an offset of one route size is the
    // first byte of route 1.
    QCOMPARE(ScratchDirectory::readFile(routesPath).at(RouteLayout::kSize), char(RouteLayout::kDeleted));
    StoreSignals log(*m_store);

    // This takes back the route delete alone. The delete of record 2 stays done, so Park run is
    // still unused and the redo can delete it again.
    QVERIFY(m_store->history().undo());
    QCOMPARE(ScratchDirectory::readFile(routesPath), original);
    QCOMPARE(m_store->findRouteByNumber(1)->name, QStringLiteral("Park run"));
    QCOMPARE(log.take(), (QStringList{"routeAdded 1 Park run", "routesBatchDone"}));

    QVERIFY(m_store->history().redo());
    QVERIFY(!m_store->findRouteByNumber(1));
    QCOMPARE(ScratchDirectory::readFile(routesPath).at(RouteLayout::kSize), char(RouteLayout::kDeleted));
    QCOMPARE(removed.count(), 2);
}

void TestLogHistory::undoingEverythingGivesBackTheFile()
{
    const QByteArray original = ScratchDirectory::readFile(m_path);
    m_store->savePerformance(run(0, 4, 26), -1);
    m_store->savePerformance(run(1, 5, 39), 0);
    m_store->deletePerformance(1);
    m_store->savePerformance(run(0, 6, 0), 3);
    m_store->deletePerformance(3);
    const QByteArray changed = ScratchDirectory::readFile(m_path);
    // The five are the append of record 3, the edit of record 0, the delete of record 1, and the
    // edit and the delete of record 3.
    QCOMPARE(m_store->history().size(), std::size_t{5});

    while (m_store->history().undo()) {
    }
    // The new record keeps its slot, marked deleted; every other byte is as it was.
    const QByteArray undone = ScratchDirectory::readFile(m_path);
    QCOMPARE(undone.left(original.size()), original);
    // The edit of record 3 to run(0, 6, 0) is undone as well, so its slot holds the values it was
    // first saved with.
    QCOMPARE(undone.mid(original.size()), deletedBytes(run(0, 4, 26)));

    while (m_store->history().redo()) {
    }
    QCOMPARE(ScratchDirectory::readFile(m_path), changed);
}

void TestLogHistory::aNewChangeDropsTheUndoneOnes()
{
    // The two saves fill slots 3 and 4, and the undo then marks slot 4 deleted.
    m_store->savePerformance(run(0, 4, 26), -1);
    m_store->savePerformance(run(0, 5, 27), -1);
    QVERIFY(m_store->history().undo());
    QVERIFY(m_store->history().canRedo());
    QSignalSpy recorded(&m_store->history(), &LogHistory::changeRecorded);
    m_store->deletePerformance(0);
    QCOMPARE(recorded.count(), 1);
    QVERIFY(!m_store->history().canRedo());
    // The save of record 3 and the delete of record 0 remain. The undone save of record 4 was
    // dropped, so the third undo below finds nothing and returns false.
    QCOMPARE(m_store->history().size(), std::size_t{2});
    QVERIFY(m_store->history().undo());
    QVERIFY(m_store->history().undo());
    QVERIFY(!m_store->history().undo());
    QCOMPARE(recordBytes(m_path, 4).at(0), char(PerformanceRecord::kDeleted));
}

void TestLogHistory::descriptionsNameDateAndRoute()
{
    RouteRecord lake;
    lake.setNameText(QStringLiteral("Lake path"));
    QCOMPARE(m_store->saveRoute(lake, std::nullopt).route.number, quint16{2});
    QSignalSpy recorded(&m_store->history(), &LogHistory::changeRecorded);
    m_store->deletePerformance(1);
    m_store->savePerformance(run(1, 12, 40), -1);
    m_store->savePerformance(run(1, 13, 41), 2);
    m_store->deleteRoute(2);
    QCOMPARE(recorded.count(), 4);
    QCOMPARE(recorded.at(0).at(0).toString(), QStringLiteral("delete of 2 Mar 2026 on Hill loop"));
    QCOMPARE(recorded.at(1).at(0).toString(), QStringLiteral("new performance of 12 Mar 2026 on Park run"));
    // An edit is described by the date the record had before it: record 2 was of 3 March and is
    // now of 13 March.
    QCOMPARE(recorded.at(2).at(0).toString(), QStringLiteral("edit of 3 Mar 2026 on Park run"));
    QCOMPARE(recorded.at(3).at(0).toString(), QStringLiteral("delete of route Lake path"));
    QCOMPARE(m_store->history().toUndo().description, QStringLiteral("delete of route Lake path"));
}

void TestLogHistory::undoBringsBackTheRouteBest()
{
    m_store->deletePerformance(1);
    QVERIFY(m_store->isRouteBest(0));
    // Deleting record 1 left the 30 minutes of record 0 as the best, and the undo gives the place
    // back to the 25 minutes of record 1. The difference of 5 minutes is the 0:05:00 in the rank
    // line.
    QSignalSpy moved(m_store.get(), &LogStore::routeBestChanged);
    QVERIFY(m_store->history().undo());
    QVERIFY(m_store->isRouteBest(1));
    QVERIFY(!m_store->isRouteBest(0));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(m_store->rankLine(0), QStringLiteral("2nd best of 2 on Hill loop, 0:05:00 behind your best (2 Mar 2026)"));
}

void TestLogHistory::aLoadEndsTheHistory()
{
    m_store->savePerformance(run(0, 4, 26), -1);
    m_store->deletePerformance(0);
    // One change can now be undone and one redone, so the load has both directions to clear.
    QVERIFY(m_store->history().undo());
    QSignalSpy cleared(&m_store->history(), &LogHistory::historyCleared);
    m_store->loadNamed(m_path);
    QCOMPARE(cleared.count(), 1);
    QVERIFY(!m_store->history().canUndo());
    QVERIFY(!m_store->history().canRedo());
    QVERIFY(!m_store->history().undo());
    QVERIFY(!m_store->history().redo());
    // The undone delete stays undone, the new record stays.
    QCOMPARE(recordBytes(m_path, 0).at(0), char(0));
    QCOMPARE(recordBytes(m_path, 3), encoded(run(0, 4, 26)));
}

QTEST_GUILESS_MAIN(TestLogHistory)
#include "tst_loghistory.moc"
