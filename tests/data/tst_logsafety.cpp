// What the log store does when something happens to its files: a log deleted, moved or
// replaced while open, a folder where routes.dat cannot be made or read, a Save as that fails
// part way, a log the user may only read, and the flushing of new files into their folder.
// Every case runs on real files; read-only files and folders come from ReadOnlyGuard.

#include "data/csvimport.h"
#include "data/logchange.h"
#include "data/logcsv.h"
#include "data/logstore.h"
#include "data/routesfile.h"
#include "errortext.h"
#include "platform/cerror.h"
#include "platform/filesystem.h"
#include "readonlyguard.h"
#include "filesizelimit.h"
#include "scratchdirectory.h"
#include "logfixture.h"
#include "storesignals.h"
#include "testlog.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Turns counts of records into file sizes; a log has no header, so a file of three records is 3 *
// kSize long.
constexpr qsizetype kSize = PerformanceRecord::kSize;

// A record that can be told from its number. Day and month wrap so that the date stays valid,
// while the year keeps the records apart: workout(9) is of 10 October 2009 on route 1, takes
// 0:30:09 and has the notes W9. The routes alternate between 0 and 1, which leaves route 2 without
// a workout.
Performance workout(int n)
{
    Performance p;
    p.date = Date{static_cast<quint8>(1 + n % 28), static_cast<quint8>(1 + n % 12), static_cast<quint16>(2000 + n)};
    p.routeNumber = static_cast<quint16>(n % 2);
    p.time = ElapsedTime{0, 30, static_cast<quint8>(n % 60)};
    p.setNotesText(QStringLiteral("W%1").arg(n));
    return p;
}

QByteArray routesOf(const QStringList& names)
{
    return LogFixture::routesOf(names, 4.0f);
}

// What becomes of the name of an open log. The store goes on holding the same file in all three
// cases; what differs is whether its path leads nowhere or to another file.
enum class Fate { Deleted, MovedAway, Replaced };

/** Every way the program changes a log or its routes. */
enum class Change {
    NewPerformance,
    EditPerformance,
    DeletePerformance,
    NewRoute,
    EditRoute,
    DeleteRoute,
    UndoPerformance,
    RedoPerformance,
    UndoRouteDelete,
    RedoRouteDelete,
    Import,
    UndoImport,
    RedoImport,
};

RouteRecord routeNamed(const QString& name)
{
    RouteRecord record;
    record.setNameText(name);
    record.distance = 7.5f;
    return record;
}

// Both versions equal workout(index), which is what writeLog puts at that index. The change
// therefore agrees with the file, and a refusal cannot come from a mismatch between them.
LogChange performanceChange(LogChange::Kind kind, std::uint32_t index)
{
    return LogChange{.kind = kind, .index = index, .before = workout(index), .after = workout(index), .route = {}, .description = {}};
}

// For a route delete the index is the number of the route, not of a performance.
LogChange routeDelete(quint16 number, const QString& name)
{
    return LogChange{.kind = LogChange::Kind::RouteDeleted, .index = number, .before = {}, .after = {}, .route = routeNamed(name), .description = {}};
}

/** An import of records 1 and 2 that created route 2 ("Unused") of the log's routes file. */
LogChange importChange()
{
    // The routes path is asked for at the time of the call. Call this after the log is open, or
    // the change would name the routes file of whatever was current before.
    return LogChange{.kind = LogChange::Kind::Imported, .index = 1,
                     .imported = {.first = 1, .count = 2, .firstRoute = 2, .routeCount = 1, .routesPath = RoutesFile::currentPath()}};
}

/** Makes `change` as the windows make it; undo and redo go through the store as the history's do. */
void make(LogStore& store, Change change)
{
    using Kind = LogChange::Kind;
    using Direction = LogChange::Direction;
    // There is no default, so a compiler that checks switches over enums can report a new Change
    // that has no case here.
    switch (change) {
    case Change::NewPerformance:
        // An index of -1 asks for a new record; an index from 0 up, as in the next case, rewrites
        // that record.
        store.savePerformance(workout(9), -1);
        return;
    case Change::EditPerformance:
        store.savePerformance(workout(9), 1);
        return;
    case Change::DeletePerformance:
        store.deletePerformance(0);
        return;
    case Change::NewRoute:
        // An empty optional asks for a new route, a number rewrites the route that has it.
        store.saveRoute(routeNamed(QStringLiteral("Hill")), std::nullopt);
        return;
    case Change::EditRoute:
        store.saveRoute(routeNamed(QStringLiteral("Logs X")), quint16{0});
        return;
    case Change::DeleteRoute:
        // Workouts use routes 0 and 1, so route 2 could be deleted in a writable log. The refusal
        // must then come from the log being read-only and not from the route being in use.
        store.deleteRoute(2);
        return;
    case Change::UndoPerformance:
        // Taking back an added record means marking it deleted, and repeating a delete does the
        // same, so this case and the next both have to write a status byte.
        store.applyChange(performanceChange(Kind::PerformanceAdded, 2), Direction::Back);
        return;
    case Change::RedoPerformance:
        store.applyChange(performanceChange(Kind::PerformanceDeleted, 1), Direction::Forward);
        return;
    case Change::UndoRouteDelete:
        // The test writes routes 0 to 2, so number 3 is not among the loaded routes.
        store.applyChange(routeDelete(3, QStringLiteral("Gone")), Direction::Back);
        return;
    case Change::RedoRouteDelete:
        store.applyChange(routeDelete(2, QStringLiteral("Unused")), Direction::Forward);
        return;
    case Change::Import:
        // The row names a route the file lacks, so the import would have to write to routes.dat as
        // well as to the log.
        CsvImport(store).store({LogCsv::ImportRow{.performance = workout(7), .routeName = QStringLiteral("New hill"), .distance = 3.0f, .line = 2}});
        return;
    case Change::UndoImport:
        store.applyChange(importChange(), Direction::Back);
        return;
    case Change::RedoImport:
        store.applyChange(importChange(), Direction::Forward);
        return;
    }
}

} // namespace

// Needed for QFETCH and addColumn to carry the enums. The macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Fate)
Q_DECLARE_METATYPE(Change)

class TestLogSafety final : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init and cleanup around each row of a data-driven test as well, so no row sees
    // the files of another.
    void init();
    void cleanup();

    // A slot whose name ends in _data fills the table, and the slot of the same name without it
    // then runs once for each row.
    void changesOfALogWithoutItsNameAreRefused_data();
    void changesOfALogWithoutItsNameAreRefused();
    void deletedUntitledLogIsSavedAsFromTheOpenFile();
    void openCompletesWhereRoutesCannotBeMade();
    void openThatCannotReadTheRoutesKeepsTheCurrentLog();
    void failedSaveAsRemovesWhatItWrote_data();
    void failedSaveAsRemovesWhatItWrote();
    void logThatMayOnlyBeReadOpensReadOnly();
    void everyChangeOfAReadOnlyLogIsRefused_data();
    void everyChangeOfAReadOnlyLogIsRefused();
    void readOnlyLogInAReadOnlyFolder();
    void readOnlyLogCanBeSavedAs();
    void newFilesAreFlushedIntoTheirFolder();

private:
    QString path(const QString& name) const { return m_env->path(name); }
    QString writeLog(const QString& name, int count) const;

    // Members are destroyed in reverse order, so the store goes before the directory that holds
    // its files.
    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<LogStore> m_store;
};

void TestLogSafety::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    // The three folders differ in their routes: start has two, logs has one of its own and bare
    // has none. The tests choose a folder by what they need to happen to routes.dat.
    m_env->makeDirectory(QStringLiteral("start"));
    m_env->makeDirectory(QStringLiteral("logs"));
    m_env->makeDirectory(QStringLiteral("bare"));
    m_env->writeFile(QStringLiteral("start/routes.dat"), routesOf({"Start A", "Start B"}));
    m_env->writeFile(QStringLiteral("logs/routes.dat"), routesOf({"Logs X"}));
    // Has to come before loadRoutes, which reads the routes.dat of the current directory.
    QVERIFY(QDir::setCurrent(path(QStringLiteral("start"))));
    m_store = std::make_unique<LogStore>();
    m_store->loadRoutes();
}

void TestLogSafety::cleanup()
{
    // The store closes its files first, then their directory goes.
    m_store.reset();
    m_env.reset();
}

// Record i holds workout(i), which the tests rely on when they compare what they read back.
QString TestLogSafety::writeLog(const QString& name, int count) const
{
    TestLog log;
    for (int i = 0; i < count; ++i)
        log.add(workout(i));
    return log.writePerformances(path(name));
}

void TestLogSafety::changesOfALogWithoutItsNameAreRefused_data()
{
    QTest::addColumn<Fate>("fate");
    // Part of the message the user must get. A deleted and a moved log share it, since in both
    // cases no file is left at the path.
    QTest::addColumn<QString>("told");
    QTest::newRow("deleted") << Fate::Deleted << "deleted or moved away";
    QTest::newRow("moved away") << Fate::MovedAway << "deleted or moved away";
    QTest::newRow("moved away, another file in its place") << Fate::Replaced << "taken the place";
}

void TestLogSafety::changesOfALogWithoutItsNameAreRefused()
{
    QFETCH(Fate, fate);
    QFETCH(QString, told);
    const QString log = writeLog(QStringLiteral("logs/a.log"), 3);
    m_store->loadNamed(log);
    m_store->savePerformance(workout(3), -1);
    // Taken before the name is lost, because afterwards the path cannot be used to read these four
    // records.
    const QByteArray records = ScratchDirectory::readFile(log);
    switch (fate) {
    case Fate::Deleted:
        // On the systems this runs on, removing a file takes away its name; the contents last as
        // long as somebody has it open. That is what lets Save as recover the records below.
        QVERIFY(QFile::remove(log));
        break;
    case Fate::MovedAway:
        QVERIFY(QFile::rename(log, path(QStringLiteral("bare/elsewhere.log"))));
        break;
    case Fate::Replaced:
        // The open file now lives under another name, and the path leads to a file that merely
        // looks like the log. Writing by path would change the wrong file.
        QVERIFY(QFile::rename(log, path(QStringLiteral("bare/old.log"))));
        m_env->writeFile(QStringLiteral("logs/a.log"), "other");
        break;
    }
    StoreSignals signalLog(*m_store);

    // Wrapped in std::function because each lambda has a type of its own and a list needs one
    // type. The append, the edit and the delete are tried in turn, and each must name the log, say
    // what happened and point to Save as.
    for (const auto& change : std::initializer_list<std::function<void()>>{
             [&] { m_store->savePerformance(workout(9), -1); }, [&] { m_store->savePerformance(workout(9), 1); },
             [&] { m_store->deletePerformance(0); }}) {
        const QString text = errorText(change);
        QVERIFY2(text.contains(told) && text.contains(log) && text.contains(QLatin1String("Save as keeps the open log")), qPrintable(text));
    }
    // Windows follow the signals, so a refused change that emitted one would show data that is not
    // in the file.
    QVERIFY(signalLog.take().isEmpty());

    // Save as copies the open file itself, whatever its old path names now.
    const QString target = path(QStringLiteral("bare/rescued.log"));
    m_store->saveAs(target);
    // Equal to the four records from before, so none of the refused changes reached the open file
    // either.
    QCOMPARE(ScratchDirectory::readFile(target), records);
    QCOMPARE(m_store->path(), target);
    // Records 0 to 3 were copied, so the next index is 4. It also shows that the refusals end once
    // the log has a name again.
    QCOMPARE(m_store->savePerformance(workout(4), -1), 4u);
    if (fate == Fate::Replaced)
        QCOMPARE(ScratchDirectory::readFile(log), QByteArray("other"));
}

void TestLogSafety::deletedUntitledLogIsSavedAsFromTheOpenFile()
{
    m_store->loadUntitled();
    for (int i = 0; i < 3; ++i)
        m_store->savePerformance(workout(i), -1);
    // Read while the path still leads to the log of this store; the next line removes it.
    const QByteArray records = ScratchDirectory::readFile(m_env->untitledPath());
    QVERIFY(QFile::remove(m_env->untitledPath()));
    // Another copy of the program has made a new untitled log meanwhile: it is not ours to delete.
    m_env->writeFile(QStringLiteral("tmp/lUntitld"), "theirs");

    QVERIFY(errorText([&] { m_store->savePerformance(workout(3), -1); }).contains(QLatin1String("Save as")));
    m_store->saveAs(path(QStringLiteral("bare/kept.log")));
    QCOMPARE(ScratchDirectory::readFile(path(QStringLiteral("bare/kept.log"))), records);
    // Save as normally deletes the untitled log it leaves. Here the file at that path is a
    // different one and has to survive.
    QCOMPARE(ScratchDirectory::readFile(m_env->untitledPath()), QByteArray("theirs"));
}

void TestLogSafety::openCompletesWhereRoutesCannotBeMade()
{
    const QString log = writeLog(QStringLiteral("bare/a.log"), 2);
    // The log is written first, since no file can be made in the folder while the guard lives.
    // Where the guard has no effect the test is skipped, because routes.dat could then be made and
    // nothing would be proved.
    const ReadOnlyGuard folder(path(QStringLiteral("bare")));
    if (!folder.isValid())
        QSKIP(ReadOnlyGuard::skipReason());
    m_store->loadUntitled();
    m_store->savePerformance(workout(0), -1);

    m_store->openExisting(log);

    QCOMPARE(m_store->path(), log);
    // Appending to an existing file needs no right to write in its folder, so a read-only folder
    // does not make the log read-only.
    QVERIFY(!m_store->isReadOnly());
    // The routes of start are not kept: their numbers would give the workouts of this log the
    // wrong names.
    QVERIFY(m_store->routes().all().empty());
    QVERIFY(!QFile::exists(path(QStringLiteral("bare/routes.dat"))));
    QCOMPARE(m_store->performances()->count(), 2u);
    QCOMPARE(m_store->savePerformance(workout(2), -1), 2u);
    // The two records written by writeLog and the one just saved.
    QCOMPARE(QFileInfo(log).size(), 3 * kSize);
    QVERIFY(!QFile::exists(m_env->untitledPath()));
    // A route cannot be stored where its file cannot be made: the user is told why.
    RouteRecord route;
    route.setNameText(QStringLiteral("Hill"));
    // The error has to name the routes file, as the log itself can be written.
    QVERIFY(errorText([&] { m_store->saveRoute(route, std::nullopt); }).contains(path(QStringLiteral("bare/routes.dat"))));
}

void TestLogSafety::openThatCannotReadTheRoutesKeepsTheCurrentLog()
{
    m_store->loadUntitled();
    for (int i = 0; i < 3; ++i)
        m_store->savePerformance(workout(i), -1);
    const QByteArray before = ScratchDirectory::readFile(m_env->untitledPath());
    const QString log = writeLog(QStringLiteral("bare/a.log"), 2);
    // A folder in the place of routes.dat cannot be read as a file whatever rights the user has,
    // so this test needs no guard and no skip.
    m_env->makeDirectory(QStringLiteral("bare/routes.dat"));
    const QString directory = QDir::currentPath();
    StoreSignals signalLog(*m_store);

    QVERIFY_THROWS_EXCEPTION(CError, m_store->openExisting(log));

    // Not even aboutToLoad was emitted, so the windows have not let go of what they show.
    QVERIFY(signalLog.take().isEmpty());
    QVERIFY(m_store->isUntitled());
    QCOMPARE(QDir::currentPath(), directory);
    QCOMPARE(ScratchDirectory::readFile(m_env->untitledPath()), before);
    // The untitled log is still open for writing, and the new record follows its three.
    QCOMPARE(m_store->savePerformance(workout(3), -1), 3u);
    QCOMPARE(QFileInfo(log).size(), 2 * kSize);
    // The log that could not be opened is not held: it opens elsewhere.
    PerformancesFile other;
    // Opening a log for writing fails while another holder has it, so this would throw if the
    // failed open had kept the file.
    other.open(log, RecordFile::OpenMode::OpenExisting);
}

void TestLogSafety::failedSaveAsRemovesWhatItWrote_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<qint64>("sizeLimit");
    // A limit of 0 means no limit; this row fails because a folder already has the name of the
    // log.
    QTest::newRow("the log cannot be made there") << "bare/folder.log" << qint64(0);
    // The limit holds for each file by itself. The routes.dat of start has exactly two routes and
    // fits with 10 bytes to spare, while the ten records of the log run into the limit after the
    // routes are already in place.
    QTest::newRow("the routes fit but the log does not") << "bare/saved.log" << qint64(2 * RouteLayout::kSize + 10);
}

void TestLogSafety::failedSaveAsRemovesWhatItWrote()
{
    QFETCH(QString, target);
    QFETCH(qint64, sizeLimit);
    // Made for both rows. The check at the end lists files and not folders, so this folder does
    // not count as something left behind.
    m_env->makeDirectory(QStringLiteral("bare/folder.log"));
    m_store->loadUntitled();
    for (int i = 0; i < 10; ++i)
        m_store->savePerformance(workout(i), -1);
    const QByteArray before = ScratchDirectory::readFile(m_env->untitledPath());
    StoreSignals signalLog(*m_store);

    QString text;
    {
        // Lives in its own block so that the limit is lifted before the checks, the last of which
        // writes an eleventh record.
        std::unique_ptr<FileSizeLimit> limit;
        if (sizeLimit > 0)
            limit = std::make_unique<FileSizeLimit>(static_cast<rlim_t>(sizeLimit));
        text = errorText([&] { m_store->saveAs(path(target)); });
    }
    QVERIFY2(text.contains(path(target)), qPrintable(text));
    QVERIFY(signalLog.take().isEmpty());
    QVERIFY(m_store->isUntitled());
    QCOMPARE(ScratchDirectory::readFile(m_env->untitledPath()), before);
    // Hidden files are listed too, so a temporary file with a leading dot would be found.
    QCOMPARE(QDir(path(QStringLiteral("bare"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(m_store->savePerformance(workout(10), -1), 10u);
}

void TestLogSafety::logThatMayOnlyBeReadOpensReadOnly()
{
    const QString log = writeLog(QStringLiteral("logs/a.log"), 3);
    const QByteArray before = ScratchDirectory::readFile(log);
    // Held until the end of the test, so each open and each change below meets the read-only file.
    const ReadOnlyGuard readOnly(log);
    if (!readOnly.isValid())
        QSKIP(ReadOnlyGuard::skipReason());

    // The open does not fail for want of write access; the store falls back to reading.
    m_store->openExisting(log);
    QVERIFY(m_store->isReadOnly());
    QCOMPARE(m_store->performances()->count(), 3u);
    QCOMPARE(m_store->performances()->read(2), workout(2));
    QStringList routes;
    for (const Route& route : m_store->routes().all())
        routes << route.name;
    QCOMPARE(routes, QStringList{"Logs X"});

    RouteRecord route;
    route.setNameText(QStringLiteral("Hill"));
    // Saving a route is refused too, although routes.dat itself is not read-only: the state of the
    // log decides for both files.
    for (const auto& change : std::initializer_list<std::function<void()>>{
             [&] { m_store->savePerformance(workout(9), -1); }, [&] { m_store->savePerformance(workout(9), 1); },
             [&] { m_store->deletePerformance(0); }, [&] { m_store->saveRoute(route, std::nullopt); }}) {
        const QString text = errorText(change);
        QVERIFY2(text.contains(QLatin1String("read-only")) && text.contains(log), qPrintable(text));
    }
    QCOMPARE(ScratchDirectory::readFile(log), before);
    QCOMPARE(ScratchDirectory::readFile(path(QStringLiteral("logs/routes.dat"))), routesOf({"Logs X"}));

    // A second viewer shares the file; nobody may open it for writing meanwhile.
    LogStore second;
    // The first store still has the log open, so this succeeds only if viewers do not shut each
    // other out.
    second.openExisting(log);
    QVERIFY(second.isReadOnly());
    QCOMPARE(second.performances()->count(), 3u);
    PerformancesFile writer;
    QVERIFY_THROWS_EXCEPTION(CError, writer.open(log, RecordFile::OpenMode::OpenExisting));
}

void TestLogSafety::everyChangeOfAReadOnlyLogIsRefused_data()
{
    QTest::addColumn<Change>("change");
    // The rows cover every value of Change. A new value needs a row here as well as a case in
    // make.
    QTest::newRow("new performance") << Change::NewPerformance;
    QTest::newRow("edit of a performance") << Change::EditPerformance;
    QTest::newRow("delete of a performance") << Change::DeletePerformance;
    QTest::newRow("new route") << Change::NewRoute;
    QTest::newRow("edit of a route") << Change::EditRoute;
    QTest::newRow("delete of a route no workout uses") << Change::DeleteRoute;
    QTest::newRow("undo of a new performance") << Change::UndoPerformance;
    QTest::newRow("redo of a performance delete") << Change::RedoPerformance;
    QTest::newRow("undo of a route delete") << Change::UndoRouteDelete;
    QTest::newRow("redo of a route delete") << Change::RedoRouteDelete;
    QTest::newRow("import with a new route") << Change::Import;
    QTest::newRow("undo of an import") << Change::UndoImport;
    QTest::newRow("redo of an import") << Change::RedoImport;
}

void TestLogSafety::everyChangeOfAReadOnlyLogIsRefused()
{
    QFETCH(Change, change);
    // Only the log is read-only: routes.dat beside it could be written, and must not be.
    const QString routes = m_env->writeFile(QStringLiteral("logs/routes.dat"), routesOf({"Logs X", "Logs Y", "Unused"}));
    // Both files are written and read before the guard is set, since afterwards the log could not
    // be made.
    const QString log = writeLog(QStringLiteral("logs/a.log"), 3);
    const QByteArray records = ScratchDirectory::readFile(log);
    const QByteArray routeRecords = ScratchDirectory::readFile(routes);
    const ReadOnlyGuard readOnly(log);
    if (!readOnly.isValid())
        QSKIP(ReadOnlyGuard::skipReason());
    m_store->openExisting(log);
    QVERIFY(m_store->isReadOnly());
    StoreSignals signalLog(*m_store);

    // The full text is compared, so all thirteen ways must end in the same message, including
    // those that would touch the routes file first.
    QCOMPARE(errorText([&] { make(*m_store, change); }),
             QStringLiteral("This log is read-only: %1 can be viewed but not changed. Nothing was saved.").arg(log));
    QCOMPARE(ScratchDirectory::readFile(log), records);
    QCOMPARE(ScratchDirectory::readFile(routes), routeRecords);
    QCOMPARE(signalLog.take(), QStringList());
    QCOMPARE(m_store->routes().size(), std::size_t{3});
    // A refused change must not be recorded, or undo would offer to take back something that was
    // never done.
    QCOMPARE(m_store->history().size(), std::size_t{0});
}

void TestLogSafety::readOnlyLogInAReadOnlyFolder()
{
    const QString log = writeLog(QStringLiteral("logs/a.log"), 2);
    const ReadOnlyGuard file(log);
    const ReadOnlyGuard routes(path(QStringLiteral("logs/routes.dat")));
    // With the folder closed as well, the open must manage without making anything beside the log.
    // All three guards have to hold for that to be tested.
    const ReadOnlyGuard folder(path(QStringLiteral("logs")));
    if (!file.isValid() || !routes.isValid() || !folder.isValid())
        QSKIP(ReadOnlyGuard::skipReason());

    m_store->openExisting(log);
    QVERIFY(m_store->isReadOnly());
    QCOMPARE(m_store->performances()->count(), 2u);
    QCOMPARE(m_store->routes().size(), std::size_t{1});
    QVERIFY(errorText([&] { m_store->savePerformance(workout(5), -1); }).contains(QLatin1String("read-only")));
}

void TestLogSafety::readOnlyLogCanBeSavedAs()
{
    const QString log = writeLog(QStringLiteral("logs/a.log"), 3);
    const QByteArray records = ScratchDirectory::readFile(log);
    const ReadOnlyGuard readOnly(log);
    if (!readOnly.isValid())
        QSKIP(ReadOnlyGuard::skipReason());
    m_store->openExisting(log);

    const QString target = path(QStringLiteral("bare/writable.log"));
    m_store->saveAs(target);
    // The copy can be written although its source cannot: being read-only is a state of the file
    // that is open and does not travel with the records.
    QVERIFY(!m_store->isReadOnly());
    QCOMPARE(ScratchDirectory::readFile(target), records);
    QCOMPARE(m_store->savePerformance(workout(3), -1), 3u);
    QCOMPARE(ScratchDirectory::readFile(log), records);
}

void TestLogSafety::newFilesAreFlushedIntoTheirFolder()
{
    const QString existing = writeLog(QStringLiteral("logs/a.log"), 1);
    // The counter runs for the whole process, so only differences between two readings mean
    // anything.
    std::uint64_t before = FileSystem::directorySyncCount();
    m_store->loadNamed(existing);
    // Both the log and its routes.dat exist, so no name is added to the folder and nothing needs
    // flushing there.
    QCOMPARE(FileSystem::directorySyncCount(), before);

    // A new log in a folder without routes: the log and routes.dat are made, each flushed.
    before = FileSystem::directorySyncCount();
    m_store->loadNamed(path(QStringLiteral("bare/new.log")));
    // The difference is exactly two, so a missing flush fails the test and so does a needless one.
    QCOMPARE(FileSystem::directorySyncCount(), before + 2);

    // Save as into another new folder: the copy, and the routes carried there.
    m_env->makeDirectory(QStringLiteral("other"));
    m_store->savePerformance(workout(0), -1);
    // Read after the save, so that whatever the save does is left out of the count for Save as.
    before = FileSystem::directorySyncCount();
    m_store->saveAs(path(QStringLiteral("other/copy.log")));
    QCOMPARE(FileSystem::directorySyncCount(), before + 2);
}

QTEST_GUILESS_MAIN(TestLogSafety)
#include "tst_logsafety.moc"
