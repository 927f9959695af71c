// The log store's performance services and its loads: the untitled log, named logs, New,
// Open, Save as, and what happens to the current log when one of them fails.

#include "data/logstore.h"
#include "data/routesfile.h"
#include "logfixture.h"
#include "loggenerator.h"
#include "platform/cerror.h"
#include "scratchdirectory.h"
#include "storesignals.h"
#include "testlog.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr qsizetype kSize = PerformanceRecord::kSize;

// A record that can be told from its number: workout(7) is of 8 August 2007 on route 1, takes
// 0:40:07 and has the notes W7. Days stop at 28, so the date is valid in every month.
Performance workout(int n)
{
    Performance p;
    p.date = Date{static_cast<quint8>(1 + n % 28), static_cast<quint8>(1 + n % 12), static_cast<quint16>(2000 + n)};
    p.routeNumber = static_cast<quint16>(n % 3);
    p.time = ElapsedTime{0, 40, static_cast<quint8>(n % 60)};
    p.setNotesText(QStringLiteral("W%1").arg(n));
    return p;
}

/** Routes of `names`, each 5 long. */
QByteArray routesOf(const QStringList& names)
{
    return LogFixture::routesOf(names, 5.0f, 0.0f);
}

// In the order in which the store holds them, so the comparisons check the order of the routes
// too.
QStringList routeNames(const LogStore& store)
{
    QStringList names;
    for (const Route& route : store.routes().all())
        names << route.name;
    return names;
}

// Resolves symbolic links, because the current directory may be reported by another path than the
// one it was entered by. A path that does not exist gives an empty string, so compare only files
// and folders that are there.
QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

// Each test, and each row of a data-driven one, runs between its own init and cleanup and so
// begins with fresh files and a store that has no log open.
class TestLogStore final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newPerformanceIsAppendedAndAnnounced();
    void editedPerformanceIsRewrittenAndAnnounced();
    void deletedPerformanceIsMarkedAndAnnounced();
    void deletedPerformanceIsNeverWrittenOver();
    void savedPerformanceIsWrittenLive_data();
    void savedPerformanceIsWrittenLive();
    void indexesPast65535ComeThroughWhole();
    void loadNamedEntersItsDirectoryAndLoadsItsRoutes();
    void loadUntitledKeepsTheRoutes();
    void newUntitledStartsAnEmptyLog();
    void newUntitledLeavesANamedLogAlone();
    void failedOpenKeepsTheCurrentLog_data();
    void failedOpenKeepsTheCurrentLog();
    void openDiscardsTheUntitledLog();
    void saveAsCopiesCarriesRoutesAndLoadsTheCopy_data();
    void saveAsCopiesCarriesRoutesAndLoadsTheCopy();
    void saveAsFromANamedLogKeepsTheOriginal();
    void saveAsOntoTheOpenLogFailsAndKeepsIt_data();
    void saveAsOntoTheOpenLogFailsAndKeepsIt();
    void failedRoutesCopyNamesBothFilesAndKeepsTheLog_data();
    void failedRoutesCopyNamesBothFilesAndKeepsTheLog();
    void readerOfAnOldLogGetsAnError();
    void closingDiscardsTheUntitledLog();

private:
    QString path(const QString& name) const { return m_env->path(name); }
    /** A named log of `count` workouts in `directory` with the given indexes deleted. */
    QString writeLog(const QString& name, int count, std::initializer_list<std::uint32_t> deleted = {}) const;

    // The store is declared last and so destroyed first, before the directory with its files.
    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<LogStore> m_store;
};

void TestLogStore::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    // The names of the routes tell where they came from: start has Start A and Start B, logs has
    // Logs X, and bare has no routes.dat at all.
    m_env->makeDirectory(QStringLiteral("start"));
    m_env->makeDirectory(QStringLiteral("logs"));
    m_env->makeDirectory(QStringLiteral("bare"));
    m_env->writeFile(QStringLiteral("start/routes.dat"), routesOf({"Start A", "Start B"}));
    m_env->writeFile(QStringLiteral("logs/routes.dat"), routesOf({"Logs X"}));
    // The store reads routes.dat from the current directory, so this precedes loadRoutes.
    QVERIFY(QDir::setCurrent(path(QStringLiteral("start"))));
    m_store = std::make_unique<LogStore>();
    m_store->loadRoutes();
}

void TestLogStore::cleanup()
{
    // In this order the log is closed before its directory goes.
    m_store.reset();
    m_env.reset();
}

QString TestLogStore::writeLog(const QString& name, int count, std::initializer_list<std::uint32_t> deleted) const
{
    TestLog log;
    for (int i = 0; i < count; ++i)
        log.add(workout(i));
    // The deleted indexes keep their records and their place, so record i is workout(i) even
    // behind a deleted one.
    return log.markDeleted(deleted).writePerformances(path(name));
}

void TestLogStore::newPerformanceIsAppendedAndAnnounced()
{
    m_store->loadUntitled();
    // StoreSignals shows the order across different signals as text, while the two spies keep the
    // full arguments. It is made after the load so that the signals of the load are left out.
    StoreSignals log(*m_store);
    QSignalSpy added(m_store.get(), &LogStore::performanceAdded);
    QSignalSpy dated(m_store.get(), &LogStore::performanceDated);

    QCOMPARE(m_store->savePerformance(workout(0), -1), 0u);
    QCOMPARE(m_store->savePerformance(workout(1), -1), 1u);
    // Each save emits its record first and then its date, before the next save starts.
    QCOMPARE(log.take(), (QStringList{"performanceAdded 0 W0", "performanceDated 2000-1-1", "performanceAdded 1 W1",
                                      "performanceDated 2001-2-2"}));
    QCOMPARE(added.count(), 2);
    QCOMPARE(added.at(1).at(0).value<Performance>(), workout(1));
    QCOMPARE(added.at(1).at(1).value<std::uint32_t>(), 1u);
    QCOMPARE(dated.at(1).at(0).value<Date>(), workout(1).date);

    // The file is exactly two records long: it has no header and nothing is held back in memory.
    QCOMPARE(QFileInfo(m_env->untitledPath()).size(), 2 * kSize);
    QCOMPARE(m_store->performances()->read(1), workout(1));
}

void TestLogStore::editedPerformanceIsRewrittenAndAnnounced()
{
    const QString log = writeLog(QStringLiteral("logs/a.log"), 4);
    m_store->loadNamed(log);
    const QByteArray before = ScratchDirectory::readFile(log);
    StoreSignals signalLog(*m_store);
    QSignalSpy changed(m_store.get(), &LogStore::performanceChanged);

    Performance edited = workout(2);
    edited.setNotesText(QStringLiteral("edited"));
    // Earlier than every other date in the log. The record still keeps index 2, as records stay in
    // the order of their entry and are not sorted by date.
    edited.date = Date{9, 9, 1999};
    QCOMPARE(m_store->savePerformance(edited, 2), 2u);
    QCOMPARE(signalLog.take(), (QStringList{"performanceChanged 2 edited", "performanceDated 1999-9-9"}));
    QCOMPARE(changed.at(0).at(0).value<Performance>(), edited);
    QCOMPARE(changed.at(0).at(1).value<std::uint32_t>(), 2u);

    QByteArray expected = before;
    // Exactly one slot is swapped in the expected bytes, so a write that spilled into records 1 or
    // 3 would show.
    expected.replace(2 * kSize, kSize, TestLog::encoded(edited));
    QCOMPARE(ScratchDirectory::readFile(log), expected);
}

void TestLogStore::deletedPerformanceIsMarkedAndAnnounced()
{
    const QString log = writeLog(QStringLiteral("logs/a.log"), 4);
    m_store->loadNamed(log);
    QByteArray expected = ScratchDirectory::readFile(log);
    StoreSignals signalLog(*m_store);
    QSignalSpy removed(m_store.get(), &LogStore::performanceRemoved);

    m_store->deletePerformance(1);
    // The status is the first byte of a record and 1 marks it deleted. Record 1 begins at 1 *
    // kSize.
    expected[1 * kSize] = 1;
    QCOMPARE(ScratchDirectory::readFile(log), expected);
    QCOMPARE(signalLog.take(), QStringList{"performanceRemoved 1"});
    QCOMPARE(removed.at(0).at(0).value<std::uint32_t>(), 1u);
    // The count includes deleted records. If it did not, the indexes of the records behind would
    // no longer match their places in the file.
    QCOMPARE(m_store->performances()->count(), 4u);
}

void TestLogStore::deletedPerformanceIsNeverWrittenOver()
{
    const QString log = writeLog(QStringLiteral("logs/a.log"), 4);
    m_store->loadNamed(log);
    m_store->deletePerformance(2);
    // Taken after the delete, so the expected bytes already hold the mark in record 2.
    const QByteArray before = ScratchDirectory::readFile(log);
    StoreSignals signalLog(*m_store);

    // An edit saved into a deleted record would be lost from sight; the log refuses it.
    QVERIFY_THROWS_EXCEPTION(CError, m_store->savePerformance(workout(7), 2));
    QCOMPARE(ScratchDirectory::readFile(log), before);
    QCOMPARE(signalLog.take(), QStringList{});

    // Its neighbours are written as before.
    QCOMPARE(m_store->savePerformance(workout(7), 3), 3u);
    // Record 3 lies directly behind the deleted one, so this also catches a refusal that reaches
    // too far.
    QCOMPARE(m_store->performances()->read(3), workout(7));
}

void TestLogStore::savedPerformanceIsWrittenLive_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("edit");
    // 1 is left out because it means deleted. The other values all count as live, however odd, and
    // each is tried as an edit and as a new record, which makes eight rows.
    for (const int status : {0, 2, 77, 255}) {
        QTest::addRow("edit of a record of status %d", status) << status << true;
        QTest::addRow("new performance read with status %d", status) << status << false;
    }
}

void TestLogStore::savedPerformanceIsWrittenLive()
{
    QFETCH(int, status);
    QFETCH(bool, edit);
    const QString log = writeLog(QStringLiteral("logs/a.log"), 4);
    QByteArray bytes = ScratchDirectory::readFile(log);
    // The status is set in the file before the load, since a save through the store would write 0
    // there.
    bytes[2 * kSize + PerformanceRecord::kStatus] = char(status);
    m_env->writeFile(QStringLiteral("logs/a.log"), bytes);
    m_store->loadNamed(log);
    // Both signals have the same arguments, so one spy serves either kind of row and the checks
    // below need no branch.
    QSignalSpy stored(m_store.get(), edit ? &LogStore::performanceChanged : &LogStore::performanceAdded);

    // What a form holds: the record as read, status byte and all, with the notes changed.
    Performance entered = m_store->performances()->read(2);
    QCOMPARE(int(entered.status), status);
    entered.setNotesText(QStringLiteral("edited"));
    // An edit returns 2. A new record goes behind the four in the file and returns 4.
    const std::uint32_t index = m_store->savePerformance(entered, edit ? 2 : -1);

    Performance expected = entered;
    // Whatever the status was when the record was read, it is saved as 0. Otherwise a form could
    // carry a stray value from an old record into a new one.
    expected.status = 0;
    QByteArray record(kSize, '\0');
    expected.encode(record.data());
    // The index is widened before it is multiplied, so the offset is worked out in the type that
    // QByteArray uses.
    QCOMPARE(ScratchDirectory::readFile(log).mid(qsizetype(index) * kSize, kSize), record);
    QCOMPARE(stored.at(0).at(0).value<Performance>(), expected);
    // An undo gives the record back byte for byte, its status too.
    QVERIFY(m_store->history().undo());
    // After an edit these four records are the whole file. After a new record a fifth slot follows
    // them, marked deleted by the undo, and is left out of the comparison.
    QCOMPARE(ScratchDirectory::readFile(log).left(4 * kSize), bytes);
}

void TestLogStore::indexesPast65535ComeThroughWhole()
{
    LogGenerator generator;
    // More than 65536, so that the indexes used below do not fit into 16 bits.
    generator.records = 70000;
    generator.writePerformances(path(QStringLiteral("logs/big.log")));
    m_store->loadNamed(path(QStringLiteral("logs/big.log")));
    // Kept from before the changes, for the comparison at the end.
    const Performance first = m_store->performances()->read(0);
    const Performance second = m_store->performances()->read(1);
    QSignalSpy added(m_store.get(), &LogStore::performanceAdded);
    QSignalSpy changed(m_store.get(), &LogStore::performanceChanged);
    QSignalSpy removed(m_store.get(), &LogStore::performanceRemoved);

    QCOMPARE(m_store->savePerformance(workout(5), -1), 70000u);
    QCOMPARE(added.at(0).at(1).value<std::uint32_t>(), 70000u);

    // Cut to 16 bits, 65536 would become 0 and 65537 in the delete below would become 1, while
    // 70000 would become 4464.
    QCOMPARE(m_store->savePerformance(workout(6), 65536), 65536u);
    QCOMPARE(changed.at(0).at(1).value<std::uint32_t>(), 65536u);

    m_store->deletePerformance(65537);
    QCOMPARE(removed.at(0).at(0).value<std::uint32_t>(), 65537u);

    const auto log = m_store->performances();
    QCOMPARE(log->read(70000), workout(5));
    QCOMPARE(log->read(65536), workout(6));
    QVERIFY(log->read(65537).isDeleted());
    // Indexes cut to 16 bits would have landed on records 0 and 1.
    QCOMPARE(log->read(0), first);
    QCOMPARE(log->read(1), second);
    QVERIFY(!log->read(1).isDeleted());
}

void TestLogStore::loadNamedEntersItsDirectoryAndLoadsItsRoutes()
{
    const QString log = writeLog(QStringLiteral("logs/a.log"), 2);
    StoreSignals signalLog(*m_store);
    m_store->loadNamed(log);

    // The order matters to whoever listens: aboutToLoad comes before anything is replaced, and
    // loaded comes when the routes are already the new ones.
    QCOMPARE(signalLog.take(), (QStringList{"aboutToLoad", "routesReloaded", "loaded"}));
    QCOMPARE(m_store->path(), log);
    QVERIFY(!m_store->isUntitled());
    QCOMPARE(canonical(QDir::currentPath()), canonical(path(QStringLiteral("logs"))));
    QCOMPARE(routeNames(*m_store), QStringList{"Logs X"});
    QCOMPARE(m_store->performances()->count(), 2u);
    // Compares what the open file says of itself with the path that was asked for, links resolved
    // on both sides.
    QCOMPARE(canonical(m_store->performances()->path()), canonical(log));

    // A log named relative to the current directory, in a directory without routes.
    QVERIFY(QDir::setCurrent(m_env->root()));
    m_store->loadNamed(QStringLiteral("bare/new.log"));
    // The name is kept as it was given, although the load has moved the current directory to bare
    // and the name would no longer lead to the log from there.
    QCOMPARE(m_store->path(), QStringLiteral("bare/new.log"));
    QCOMPARE(canonical(QDir::currentPath()), canonical(path(QStringLiteral("bare"))));
    // loadNamed makes a log that does not exist, and a routes.dat beside it. openExisting, by
    // contrast, fails on a missing log.
    QVERIFY(QFile::exists(path(QStringLiteral("bare/new.log"))));
    QVERIFY(QFile::exists(path(QStringLiteral("bare/routes.dat"))));
    QVERIFY(routeNames(*m_store).isEmpty());
}

void TestLogStore::loadUntitledKeepsTheRoutes()
{
    m_store->loadNamed(writeLog(QStringLiteral("logs/a.log"), 2));
    StoreSignals signalLog(*m_store);
    m_store->loadUntitled();

    // There is no routesReloaded here: an untitled log has no folder of its own and goes on with
    // the routes that were loaded last.
    QCOMPARE(signalLog.take(), (QStringList{"aboutToLoad", "loaded"}));
    QVERIFY(m_store->isUntitled());
    QCOMPARE(m_store->path(), m_env->untitledPath());
    QVERIFY(QFile::exists(m_env->untitledPath()));
    QCOMPARE(routeNames(*m_store), QStringList{"Logs X"});
    // The current directory stays where those routes are.
    QCOMPARE(canonical(QDir::currentPath()), canonical(path(QStringLiteral("logs"))));

    // The named log was let go.
    PerformancesFile other;
    // A log is held by one writer at a time, so this would throw if the store still had it open.
    other.open(path(QStringLiteral("logs/a.log")), RecordFile::OpenMode::OpenExisting);
    QCOMPARE(other.count(), 2u);
}

void TestLogStore::newUntitledStartsAnEmptyLog()
{
    m_store->loadUntitled();
    m_store->savePerformance(workout(0), -1);
    m_store->savePerformance(workout(1), -1);
    m_store->newUntitled();

    QVERIFY(m_store->isUntitled());
    QCOMPARE(m_store->performances()->count(), 0u);
    // The old records are gone from the file itself, not just from view; records marked deleted
    // would still take up room.
    QCOMPARE(QFileInfo(m_env->untitledPath()).size(), 0);
    QCOMPARE(routeNames(*m_store), (QStringList{"Start A", "Start B"}));
}

void TestLogStore::newUntitledLeavesANamedLogAlone()
{
    // One record is already marked deleted, so the comparison of bytes also shows that New does
    // not tidy up the log it leaves.
    const QString log = writeLog(QStringLiteral("logs/a.log"), 3, {1});
    const QByteArray before = ScratchDirectory::readFile(log);
    m_store->loadNamed(log);
    m_store->newUntitled();

    QVERIFY(m_store->isUntitled());
    QCOMPARE(m_store->performances()->count(), 0u);
    QCOMPARE(ScratchDirectory::readFile(log), before);
    QCOMPARE(routeNames(*m_store), QStringList{"Logs X"});
    PerformancesFile other;
    // Throws if the store has not let go of the log.
    other.open(log, RecordFile::OpenMode::OpenExisting);
}

void TestLogStore::failedOpenKeepsTheCurrentLog_data()
{
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<QString>("target");

    QTest::newRow("untitled, missing file") << true << "logs/missing.log";
    QTest::newRow("untitled, a directory") << true << "logs";
    // Asking for the log that is already open has to fail as well. If it went through, the switch
    // would discard the untitled log, which is the very file to be opened.
    QTest::newRow("untitled, the untitled log itself") << true << "tmp/lUntitld";
    QTest::newRow("named, missing file") << false << "logs/missing.log";
    QTest::newRow("named, missing directory") << false << "nowhere/x.log";
    QTest::newRow("named, the open log itself") << false << "start/current.log";
    QTest::newRow("named, a log open elsewhere") << false << "logs/held.log";
}

void TestLogStore::failedOpenKeepsTheCurrentLog()
{
    QFETCH(bool, untitled);
    QFETCH(QString, target);

    // Either way the current log holds workouts 0 to 2, so the checks after the failed open are
    // the same for all rows.
    const QString current = untitled ? m_env->untitledPath() : writeLog(QStringLiteral("start/current.log"), 3);
    if (untitled) {
        m_store->loadUntitled();
        for (int i = 0; i < 3; ++i)
            m_store->savePerformance(workout(i), -1);
    } else {
        m_store->loadNamed(current);
    }
    PerformancesFile holder;
    // Opened in every row, although just the last one tries to open this log. It must live until
    // the end of the test to keep hold of the file.
    holder.open(writeLog(QStringLiteral("logs/held.log"), 1));
    const QByteArray before = ScratchDirectory::readFile(current);
    const QString directory = QDir::currentPath();
    StoreSignals signalLog(*m_store);

    QVERIFY_THROWS_EXCEPTION(CError, m_store->openExisting(path(target)));

    // No signal at all, so the open has to fail before the store announces that it is leaving its
    // log.
    QVERIFY(signalLog.take().isEmpty());
    QCOMPARE(m_store->isUntitled(), untitled);
    QCOMPARE(m_store->path(), current);
    // The store must not stay in the folder of the target, or the routes of the current log would
    // be looked for in the wrong place.
    QCOMPARE(QDir::currentPath(), directory);
    QCOMPARE(ScratchDirectory::readFile(current), before);
    QCOMPARE(m_store->performances()->count(), 3u);
    QCOMPARE(m_store->performances()->read(2), workout(2));
    // Shows that the log is still open for writing and was not merely left on disk.
    QCOMPARE(m_store->savePerformance(workout(3), -1), 3u);
    // A failed open must not leave an empty log behind under the mistyped name.
    QVERIFY(!QFile::exists(path(QStringLiteral("logs/missing.log"))));
}

void TestLogStore::openDiscardsTheUntitledLog()
{
    m_store->loadUntitled();
    m_store->savePerformance(workout(0), -1);
    const QString log = writeLog(QStringLiteral("logs/a.log"), 2);
    m_store->openExisting(log);

    // The untitled log goes even though it has a record in it. Whoever wants to keep it has to
    // save it under a name before opening another.
    QVERIFY(!QFile::exists(m_env->untitledPath()));
    QVERIFY(!m_store->isUntitled());
    QCOMPARE(m_store->path(), log);
    QCOMPARE(m_store->performances()->count(), 2u);
    QCOMPARE(routeNames(*m_store), QStringList{"Logs X"});

    // A named log is never deleted by switching away from it.
    m_store->openExisting(writeLog(QStringLiteral("start/b.log"), 1));
    QVERIFY(QFile::exists(log));
}

void TestLogStore::saveAsCopiesCarriesRoutesAndLoadsTheCopy_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("routesAfter");

    // The copy needs the routes its workouts refer to, so they come along where the folder has
    // none. Routes that are already there win and are not written over.
    QTest::newRow("into a directory without routes") << "bare" << QStringList{"Start A", "Start B"};
    QTest::newRow("into a directory with its own routes") << "logs" << QStringList{"Logs X"};
}

void TestLogStore::saveAsCopiesCarriesRoutesAndLoadsTheCopy()
{
    QFETCH(QString, directory);
    QFETCH(QStringList, routesAfter);

    m_store->loadUntitled();
    for (int i = 0; i < 6; ++i)
        m_store->savePerformance(workout(i), -1);
    // Two records are deleted so that the copy can be checked for keeping them in their places.
    m_store->deletePerformance(0);
    m_store->deletePerformance(4);
    const QByteArray records = ScratchDirectory::readFile(m_env->untitledPath());
    const QByteArray startRoutes = ScratchDirectory::readFile(path(QStringLiteral("start/routes.dat")));
    const QString targetRoutes = path(directory + QStringLiteral("/routes.dat"));
    // Null if there is no such file, which is how the comparison below tells the two rows apart.
    const QByteArray targetRoutesBefore = ScratchDirectory::readFile(targetRoutes);
    const QString target = path(directory + QStringLiteral("/saved.log"));

    m_store->saveAs(target);

    // The copy is byte for byte, deleted records included, so each workout has the same index in
    // the new log as in the old one.
    QCOMPARE(ScratchDirectory::readFile(target), records);
    QVERIFY(!QFile::exists(m_env->untitledPath()));
    QVERIFY(!m_store->isUntitled());
    QCOMPARE(m_store->path(), target);
    QCOMPARE(canonical(QDir::currentPath()), canonical(path(directory)));
    QCOMPARE(routeNames(*m_store), routesAfter);
    QCOMPARE(ScratchDirectory::readFile(targetRoutes), targetRoutesBefore.isNull() ? startRoutes : targetRoutesBefore);
    // The routes are copied and not moved: other logs in start may still need them.
    QCOMPARE(ScratchDirectory::readFile(path(QStringLiteral("start/routes.dat"))), startRoutes);

    const auto log = m_store->performances();
    QCOMPARE(log->count(), 6u);
    QVERIFY(log->read(0).isDeleted());
    QVERIFY(log->read(4).isDeleted());
    QCOMPARE(log->read(5), workout(5));
    QCOMPARE(m_store->savePerformance(workout(6), -1), 6u);
    // Six copied records and the one just appended. The save went to the copy, as the untitled log
    // no longer exists.
    QCOMPARE(QFileInfo(target).size(), 7 * kSize);
}

void TestLogStore::saveAsFromANamedLogKeepsTheOriginal()
{
    const QString original = writeLog(QStringLiteral("start/original.log"), 3, {1});
    const QByteArray before = ScratchDirectory::readFile(original);
    m_store->loadNamed(original);
    const QString target = path(QStringLiteral("bare/copy.log"));
    m_store->saveAs(target);

    // Unlike an untitled log, a named one stays where it is after Save as.
    QCOMPARE(ScratchDirectory::readFile(original), before);
    QCOMPARE(ScratchDirectory::readFile(target), before);
    QCOMPARE(m_store->path(), target);
    PerformancesFile released;
    // Works only if the store has closed the original, since a log has one writer at a time.
    released.open(original, RecordFile::OpenMode::OpenExisting);
}

void TestLogStore::saveAsOntoTheOpenLogFailsAndKeepsIt_data()
{
    QTest::addColumn<bool>("untitled");
    QTest::newRow("untitled") << true;
    QTest::newRow("named") << false;
}

void TestLogStore::saveAsOntoTheOpenLogFailsAndKeepsIt()
{
    QFETCH(bool, untitled);
    // The named log starts empty and gets its records through the store, as the untitled one does,
    // so both rows end up with the same four.
    const QString current = untitled ? m_env->untitledPath() : writeLog(QStringLiteral("logs/current.log"), 0);
    if (untitled)
        m_store->loadUntitled();
    else
        m_store->loadNamed(current);
    for (int i = 0; i < 4; ++i)
        m_store->savePerformance(workout(i), -1);
    m_store->deletePerformance(2);
    const QByteArray before = ScratchDirectory::readFile(current);
    const QString directory = QDir::currentPath();
    StoreSignals signalLog(*m_store);

    // Making the target anew would empty the very file the records are to be copied from, so the
    // store has to notice that both are the same and refuse.
    QVERIFY_THROWS_EXCEPTION(CError, m_store->saveAs(current));

    QVERIFY(signalLog.take().isEmpty());
    QCOMPARE(ScratchDirectory::readFile(current), before);
    QCOMPARE(m_store->path(), current);
    QCOMPARE(m_store->isUntitled(), untitled);
    QCOMPARE(QDir::currentPath(), directory);
    // Record 2 is deleted but still counted, so the next save gets index 4.
    QCOMPARE(m_store->performances()->count(), 4u);
    QCOMPARE(m_store->savePerformance(workout(4), -1), 4u);
}

void TestLogStore::failedRoutesCopyNamesBothFilesAndKeepsTheLog_data()
{
    QTest::addColumn<bool>("routesGone");
    // One row fails at reading the source of the copy, the other at making its target. The message
    // must name both files in either case.
    QTest::newRow("the current routes file was removed") << true;
    QTest::newRow("the target's routes.dat is a directory") << false;
}

void TestLogStore::failedRoutesCopyNamesBothFilesAndKeepsTheLog()
{
    QFETCH(bool, routesGone);
    m_store->loadUntitled();
    m_store->savePerformance(workout(0), -1);
    const QByteArray records = ScratchDirectory::readFile(m_env->untitledPath());
    if (routesGone)
        QVERIFY(QFile::remove(path(QStringLiteral("start/routes.dat"))));
    else
        m_env->makeDirectory(QStringLiteral("bare/routes.dat"));
    const QString target = path(QStringLiteral("bare/saved.log"));
    StoreSignals signalLog(*m_store);

    QString text;
    // Caught by hand because the text is needed. If nothing is thrown the text stays empty and the
    // check below fails.
    try {
        m_store->saveAs(target);
    } catch (const CError& error) {
        text = error.text();
    }
    const QString routes = path(QStringLiteral("start/routes.dat"));
    const QString targetRoutes = path(QStringLiteral("bare/routes.dat"));
    // section gives what follows the path of the target. More than two characters there means that
    // a reason is given, not just a full stop or a closing quote.
    QVERIFY2(text.contains(routes) && text.contains(targetRoutes) && text.section(targetRoutes, 1).size() > 2,
             qPrintable(text));
    // Nothing is lost and nothing is half done: the untitled log stays open with its records,
    // and no copy without its routes is left behind.
    QVERIFY(signalLog.take().isEmpty());
    QVERIFY(!QFile::exists(target));
    QVERIFY(m_store->isUntitled());
    QCOMPARE(ScratchDirectory::readFile(m_env->untitledPath()), records);
    QCOMPARE(m_store->savePerformance(workout(1), -1), 1u);
    // A folder is not listed as a file, so the routes.dat folder made by the second row does not
    // count.
    QCOMPARE(QDir(path(QStringLiteral("bare"))).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestLogStore::readerOfAnOldLogGetsAnError()
{
    const QString oldLog = writeLog(QStringLiteral("start/old.log"), 3);
    m_store->loadNamed(oldLog);
    // The pointer keeps the object alive past the switch but not its file open. This is how a
    // reader that works through a log can meet a load halfway.
    const std::shared_ptr<const PerformancesFile> reader = m_store->performances();
    QCOMPARE(reader->read(2), workout(2));

    m_store->loadNamed(writeLog(QStringLiteral("logs/new.log"), 5));

    QString text;
    try {
        reader->read(2);
    } catch (const CError& error) {
        text = error.text();
    }
    // The error names the log the reader was made for, not the one that is open now.
    QVERIFY2(text.contains(oldLog), qPrintable(text));
    // An error and not a count of 0, so that a reader cannot take a log that was closed under it
    // for an empty one. Going through the records has to fail for the same reason.
    QVERIFY_THROWS_EXCEPTION(CError, reader->count());
    QVERIFY_THROWS_EXCEPTION(CError, reader->forEachLive(0, 3, [](std::uint32_t, const Performance&) { return true; }));
    // The store hands out a new reader for the new log, and the failures of the old one do not
    // touch it.
    QCOMPARE(m_store->performances()->count(), 5u);
    QCOMPARE(m_store->performances()->read(4), workout(4));
}

void TestLogStore::closingDiscardsTheUntitledLog()
{
    m_store->loadUntitled();
    m_store->savePerformance(workout(0), -1);
    m_store->closeDiscardingUntitled();
    QVERIFY(!QFile::exists(m_env->untitledPath()));
    // With no log open there is nowhere to save to. The store throws and does not quietly make a
    // new untitled log.
    QVERIFY_THROWS_EXCEPTION(CError, m_store->savePerformance(workout(1), -1));

    const QString log = writeLog(QStringLiteral("logs/a.log"), 1);
    m_store->loadNamed(log);
    m_store->closeDiscardingUntitled();
    // The same call closes a named log without deleting it; being untitled is what decides.
    QVERIFY(QFile::exists(log));
}

QTEST_GUILESS_MAIN(TestLogStore)
#include "tst_logstore.moc"
