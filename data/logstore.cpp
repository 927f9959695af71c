/*
 * Opens, edits, switches and closes the performance log, keeping the route table, the month index
 * and the route times in step with the disk. Loading has two stages: prepare opens and checks a
 * file without touching any member, and install takes the result over once letGoOfLog has closed
 * the previous log. A performance edit is written first, then indexed, then signalled, and handed
 * to recordChange last. applyChange repeats the writing and signalling without recording, so an
 * undo adds nothing to the history. The routes file is found through the current directory, so
 * that directory is state shared by most of the route code.
 */
#include "data/logstore.h"

#include "data/batchundo.h"
#include "data/foreignfileerror.h"
#include "data/loghistory.h"
#include "data/rankline.h"
#include "data/routesfile.h"
#include "data/writtenfiles.h"
#include "data/units.h"
#include "platform/cerror.h"
#include "platform/filesystem.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

const QString LogStore::kUntitledHeldText = QStringLiteral("Korvalo is already running with the untitled log.");

// The history receives a store that is still under construction. m_history is the last member
// declared, so the file pointer, the table and the indexes already exist by then.
LogStore::LogStore(QObject* parent) : QObject(parent), m_history(new LogHistory(*this)) {}

LogStore::~LogStore()
{
    // Readers on other threads may still share the file object, so it is closed explicitly;
    // dropping this pointer alone might not end its use.
    if (m_file)
        m_file->close();
}

namespace {

// Separates a refusal of access (no permission, read-only file system, operation not permitted)
// from every other failure. Only a refusal is worth a second try with fewer rights.
bool isRefusal(const CError& error)
{
    return error.errorNumber() == EACCES || error.errorNumber() == EROFS || error.errorNumber() == EPERM;
}

/**
 * Opens a log read/write, or read-only when the user may read it but not write it. Its type is
 * stamped only once its records have shown that it is a log.
 */
void openLogFile(PerformancesFile& file, const QString& path, RecordFile::OpenMode mode)
{
    try {
        file.openUnstamped(path, mode);
        return;
    } catch (const CError& error) {
        // A refusal can also come from creating a file in a directory the user may not write to.
        // There is then nothing to open for reading, so the first error goes on to the caller.
        if (!isRefusal(error) || !QFileInfo::exists(path))
            throw;
    }
    // OpenExisting replaces the mode asked for, because the file is known to exist and a read-only
    // open must not create one. A failure here reaches the caller as it is.
    file.openUnstamped(path, RecordFile::OpenMode::OpenExisting, RecordFile::Access::ReadOnly);
}

const QString kReadOnly = QStringLiteral("This log is read-only: %1 can be viewed but not changed. Nothing was saved.");
const QString kDeleted = QStringLiteral("The log %1 has been deleted or moved away by another program, so nothing was "
                                        "saved: a change would be lost with it. Save as keeps the open log under a new name.");
const QString kReplaced = QStringLiteral("Another file has taken the place of the log %1, so nothing was saved: a change "
                                         "would go to a log that nobody can open again. Save as keeps the open log under a new name.");

/** "import of 12 performances and 3 new routes". */
QString importDescription(std::uint32_t performances, std::uint32_t routes)
{
    QString text = QStringLiteral("import of %1 performance%2").arg(performances).arg(performances == 1 ? "" : "s");
    // The performances are named even when there are none: 0 and 2 give "import of 0 performances
    // and 2 new routes", while 1 and 0 give "import of 1 performance".
    if (routes > 0)
        text += QStringLiteral(" and %1 new route%2").arg(routes).arg(routes == 1 ? "" : "s");
    return text;
}

} // namespace

bool LogStore::isReadOnly() const
{
    // False when no log is open, so refuseIfReadOnly lets route changes through without a log. A
    // caller that needs an open log must test m_file itself.
    return m_file && m_file->isReadOnly();
}

void LogStore::refuseIfReadOnly() const
{
    if (isReadOnly())
        throw CError(kReadOnly.arg(m_path));
}

void LogStore::requireChangeable() const
{
    // This test has to come first: refuseIfReadOnly passes when no log is open, and presence()
    // below is called through m_file.
    if (!m_file)
        throw CError(QStringLiteral("No performances file is open"));
    refuseIfReadOnly();
    switch (m_file->presence()) {
    case RecordFile::Presence::Named:
        return;
    case RecordFile::Presence::Deleted:
        throw CError(kDeleted.arg(m_path));
    case RecordFile::Presence::Replaced:
        throw CError(kReplaced.arg(m_path));
    }
}

void LogStore::loadUntitled()
{
    // Keep matters when the untitled log is the open one: it is let go and opened again, and
    // Discard would delete its records in between.
    loadAfresh(PerformancesFile::untitledPath(), true, UntitledLog::Keep);
}

void LogStore::loadNamed(const QString& path)
{
    loadAfresh(path, false, UntitledLog::Keep);
}

void LogStore::loadAfresh(const QString& path, bool untitled, UntitledLog untitledLog)
{
    // For any other file, prepare finishes before switchTo starts, so an exception from it leaves
    // the open log in use.
    if (!isOpenLog(path)) {
        switchTo(prepare(path, untitled, RecordFile::OpenMode::OpenOrCreate), untitledLog);
        return;
    }
    // The log that is open is read afresh: it must be let go before it can be opened, or made, again.
    emit aboutToLoad();
    // The old log is gone from here on: if prepare then throws, no log is open.
    letGoOfLog(untitledLog);
    install(prepare(path, untitled, RecordFile::OpenMode::OpenOrCreate));
}

bool LogStore::isOpenLog(const QString& path) const
{
    if (!m_file)
        return false;
    // Canonical paths make links and relative spellings of one file compare equal. Qt gives an
    // empty one for a file that does not exist, so without the emptiness test two missing files
    // would count as the same log.
    const QString open = QFileInfo(m_file->path()).canonicalFilePath();
    return !open.isEmpty() && QFileInfo(path).canonicalFilePath() == open;
}

void LogStore::newUntitled()
{
    // If the untitled log is the open one, Discard removes its file before OpenOrCreate makes it
    // again, and that is what leaves it empty.
    loadAfresh(PerformancesFile::untitledPath(), true, UntitledLog::Discard);
}

void LogStore::openExisting(const QString& path)
{
    switchTo(prepare(path, false, RecordFile::OpenMode::OpenExisting), UntitledLog::Discard);
}

void LogStore::checkOpenable(const QString& path) const
{
    const QString currentDirectory = QDir::currentPath();
    // When prepare throws, it has put the directory back itself, so only the successful path
    // restores it below. The file is never installed and is therefore closed by hand.
    const PreparedLog log = prepare(path, false, RecordFile::OpenMode::OpenExisting);
    log.file->close();
    // Preparing a named log enters its directory to read its routes.
    QDir::setCurrent(currentDirectory);
}

void LogStore::saveAs(const QString& target)
{
    if (!m_file)
        throw CError(QStringLiteral("No performances file is open"));
    // Each path is added only after its copy has succeeded, and keep() comes last. An exception at
    // any step in between leaves the list unkept, which is how the copies get removed again.
    WrittenFiles written;
    const QString targetRoutes = PerformancesFile::directoryPart(target) + QLatin1Char('/') + QLatin1String(RoutesFile::kFileName);
    // The routes go first, because preparing the copy enters the target directory and reads the
    // routes found there.
    if (carryRoutesTo(targetRoutes))
        written.add(targetRoutes);
    m_file->copyTo(target);
    written.add(target);
    PreparedLog copy = prepare(target, false, RecordFile::OpenMode::OpenExisting);
    // The copy is open and checked by now, so an untitled original can be discarded without losing
    // its records.
    switchTo(std::move(copy), UntitledLog::Discard);
    written.keep();
}

void LogStore::closeDiscardingUntitled()
{
    // Sent although no load follows, so that the windows close while the log can still be read.
    // The route table, m_path and m_untitled keep their values afterwards.
    emit aboutToLoad();
    letGoOfLog(UntitledLog::Discard);
}

LogStore::PreparedLog LogStore::prepare(const QString& path, bool untitled, RecordFile::OpenMode mode) const
{
    // Everything is gathered in this local value, so a failure leaves the members alone. The
    // current directory is the one piece of shared state that changes.
    PreparedLog log{.file = std::make_shared<PerformancesFile>(), .path = path, .untitled = untitled};
    try {
        openLogFile(*log.file, path, mode);
    } catch (const CError&) {
        // The scratch file's name means nothing to the user; the copy that holds it does.
        if (untitled && RecordFile::isHeldElsewhere(path))
            throw CError(kUntitledHeldText);
        throw;
    }
    // An import that a crash cut short is finished or rolled back before anything is read.
    BatchWriter::recover(*log.file);
    indexRecords(log);
    // Leaving here keeps the current directory and an empty `routes`, which tells install to leave
    // the route table as it is.
    if (untitled)
        return log;
    // The directory is entered only after the records have passed, so a file that is no log never
    // moves it. Reading the routes is the one later step that can fail, and it puts the directory
    // back.
    const QString previousDirectory = QDir::currentPath();
    // A directory that cannot be entered leaves the routes of the current one in use.
    QDir::setCurrent(PerformancesFile::directoryPart(path));
    try {
        log.routes = RoutesFile::readRoutes(RoutesFile::currentPath());
    } catch (const CError&) {
        QDir::setCurrent(previousDirectory);
        throw;
    }
    return log;
}

void LogStore::switchTo(PreparedLog log, UntitledLog untitledLog)
{
    // The order counts: listeners hear aboutToLoad while the old log is still open, then closed
    // once it is gone, and loaded when the new one is fully in place.
    emit aboutToLoad();
    letGoOfLog(untitledLog);
    install(std::move(log));
}

void LogStore::letGoOfLog(UntitledLog untitledLog)
{
    if (!m_file)
        return;
    // Presence is asked before the close, while the file is still open. If the question itself
    // fails, the answer stays false and the file is kept rather than deleted.
    bool stillNamed = false;
    try {
        stillNamed = m_file->presence() == RecordFile::Presence::Named;
    } catch (const CError&) {
    }
    m_file->close();
    m_file.reset();
    // Both indexes are emptied before closed is sent, so a listener finds no standings of a log
    // that is gone.
    m_yearMonths = YearMonthIndex();
    m_routeTimes.clear();
    emit closed();
    // A file that another program put in the untitled log's place is not ours to delete.
    if (untitledLog == UntitledLog::Discard && m_untitled && stillNamed)
        QFile::remove(PerformancesFile::untitledPath());
}

void LogStore::indexRecords(PreparedLog& log)
{
    // The pass that finds the years and months of the tree is the one that checks the records
    // and ranks the times of every route.
    const PerformancesFile& file = *log.file;
    YearMonthIndex::Builder months;
    RouteTimes::Builder times(file.count());
    file.forEachLive(
        0, file.count(),
        [&](std::uint32_t index, const Performance& performance) {
            months.add(performance.date);
            times.add(index, performance);
            return true;
        },
        [&months](std::uint32_t) { months.addDamaged(); });
    log.yearMonths = months.finish();
    // The verdict needs the whole pass, and it must come before stampType, so that a foreign file
    // is refused without having been written to.
    if (log.yearMonths.isForeign()) {
        log.file->close();
        throw ForeignFileError(log.path);
    }
    log.file->stampType();
    log.routeTimes = times.finish();
}

void LogStore::install(PreparedLog log)
{
    // Replaces the pointer without closing what it held, so the previous log must have been let go
    // before this is called.
    m_file = std::move(log.file);
    m_path = log.path;
    m_untitled = log.untitled;
    m_yearMonths = std::move(log.yearMonths);
    m_routeTimes = std::move(log.routeTimes);
    // Without a list the table stays untouched. With one, routesReloaded goes out before the table
    // is cleared, so listeners can still look up the old routes while they close.
    if (log.routes) {
        emit routesReloaded();
        m_routes.clear();
        for (const Route& route : *log.routes)
            m_routes.add(route);
    }
    emit loaded();
}

bool LogStore::carryRoutesTo(const QString& targetRoutes) const
{
    if (QFileInfo(targetRoutes).isFile())
        return false; // the target directory's own routes stay in use, even when they differ
    const QString routes = RoutesFile::currentPath();
    // A directory whose routes file could not be made has no routes to carry.
    if (m_routes.size() == 0 && !QFileInfo::exists(routes))
        return false;
    // Reached also when the routes file exists but the table is empty, and when the table has
    // routes but the file is missing. Only the lack of both counts as nothing to carry.
    FileSystem::copyToNewFile(routes, targetRoutes);
    return true;
}

PerformancesFile& LogStore::changeableFile()
{
    // Checked anew on every call, since another program can delete or replace the file between two
    // changes.
    requireChangeable();
    return *m_file;
}

void LogStore::announceMovedBests(const std::vector<quint16>& routes)
{
    for (const quint16 route : routes)
        emit routeBestChanged(route);
}

QString LogStore::rankLine(std::uint32_t index) const
{
    const std::optional<RouteTimes::Standing> standing = m_routeTimes.standingOf(index);
    if (!standing)
        return {};
    const std::optional<Route> route = m_routes.findByNumber(standing->route);
    if (!route)
        return {};
    // The standing holds the index of the fastest other performance but its date is read from the
    // log here. With no other performance a default date is passed on.
    const Date otherDate = standing->fastestOther ? m_file->read(standing->fastestOther->index).date : Date{};
    return RankLine::text(*standing, route->name, otherDate);
}

std::uint32_t LogStore::savePerformance(const Performance& entered, qint64 index)
{
    // A live record is written with status 0, whatever other live value it was read with.
    Performance performance = entered;
    performance.status = PerformanceRecord::kLive;
    // Every negative index means a new performance. The record's place is the one append returns,
    // and it goes into the history so that undo and redo reach the same slot.
    if (index < 0) {
        const std::uint32_t stored = changeableFile().append(performance);
        announceStored(performance, stored, Stored::Added);
        recordChange(LogChange{.kind = LogChange::Kind::PerformanceAdded,
                               .index = stored,
                               .before = {},
                               .after = performance,
                               .route = {},
                               .description = QStringLiteral("new performance of ") + describe(performance)});
        return stored;
    }
    const auto stored = static_cast<std::uint32_t>(index);
    PerformancesFile& file = changeableFile();
    // Read before the write, because the old record is what an undo puts back and what the
    // description names.
    const Performance before = file.read(stored);
    // A deleted record stays deleted: an edit of it would be written where nobody sees it again.
    if (before.isDeleted())
        throw CError(QStringLiteral("Performance %1 of %2 has been deleted and is not written over").arg(stored).arg(file.path()));
    file.write(stored, performance);
    announceStored(performance, stored, Stored::Changed);
    recordChange(LogChange{.kind = LogChange::Kind::PerformanceEdited,
                           .index = stored,
                           .before = before,
                           .after = performance,
                           .route = {},
                           .description = QStringLiteral("edit of ") + describe(before)});
    return stored;
}

void LogStore::deletePerformance(std::uint32_t index)
{
    // Read before the mark is set, so the history keeps the live record. A record deleted earlier
    // is still marked and announced again, but not recorded.
    const Performance before = changeableFile().read(index);
    changeableFile().markDeleted(index);
    announceRemoved(index);
    if (before.isDeleted())
        return; // deleting a deleted record changes nothing that an undo could give back
    recordChange(LogChange{.kind = LogChange::Kind::PerformanceDeleted,
                           .index = index,
                           .before = before,
                           .after = {},
                           .route = {},
                           .description = QStringLiteral("delete of ") + describe(before)});
}

void LogStore::announceStored(const Performance& performance, std::uint32_t index, Stored stored)
{
    // The ranking and the months are updated before any signal, so a listener that asks for a rank
    // line or a route best gets the new answer. The moved bests follow the performance's own
    // signal.
    const std::vector<quint16> moved = m_routeTimes.replace(index, &performance);
    // Months are only ever added while a log is open; they are reset when it is let go.
    m_yearMonths.add(performance.date);
    if (stored == Stored::Added)
        emit performanceAdded(performance, index);
    else
        emit performanceChanged(performance, index);
    announceMovedBests(moved);
    emit performanceDated(performance.date);
}

void LogStore::announceRemoved(std::uint32_t index)
{
    // A null pointer tells the ranking that the slot holds no performance any more.
    const std::vector<quint16> moved = m_routeTimes.replace(index, nullptr);
    emit performanceRemoved(index);
    announceMovedBests(moved);
}

void LogStore::recordChange(const LogChange& change)
{
    // The history is reached only through this signal. applyChange must not come through here, or
    // an undo would be recorded as a new change and drop the ones waiting for a redo.
    emit changeMade(change);
}

QString LogStore::describe(const Performance& performance) const
{
    const std::optional<Route> route = m_routes.findByNumber(performance.routeNumber);
    // A number missing from the table still gives a readable text, such as "12 Mar 2026 on route
    // 7".
    const QString routeName = route ? route->name : QStringLiteral("route %1").arg(performance.routeNumber);
    return RankLine::dateText(performance.date) + QStringLiteral(" on ") + routeName;
}

void LogStore::applyChange(const LogChange& change, LogChange::Direction direction)
{
    const bool back = direction == LogChange::Direction::Back;
    // Taken for every kind, route changes included, so a log that cannot be changed throws before
    // anything is written.
    PerformancesFile& file = changeableFile();
    switch (change.kind) {
    case LogChange::Kind::PerformanceAdded:
        // Undoing an addition marks the slot deleted instead of freeing it. The redo writes to the
        // same index, so the indexes held by the other changes in the history stay valid.
        if (back) {
            file.markDeleted(change.index);
            announceRemoved(change.index);
        } else {
            file.write(change.index, change.after);
            announceStored(change.after, change.index, Stored::Added);
        }
        return;
    case LogChange::Kind::PerformanceEdited: {
        const Performance& performance = back ? change.before : change.after;
        file.write(change.index, performance);
        announceStored(performance, change.index, Stored::Changed);
        return;
    }
    case LogChange::Kind::PerformanceDeleted:
        if (back) {
            // The record gets its bytes back, so its status byte is the live one it had.
            file.write(change.index, change.before);
            announceStored(change.before, change.index, Stored::Added);
        } else {
            file.markDeleted(change.index);
            announceRemoved(change.index);
        }
        return;
    case LogChange::Kind::RouteDeleted:
        applyToRoute(change, direction);
        return;
    case LogChange::Kind::Imported:
        applyToImport(file, change.imported, direction);
        return;
    }
}

void LogStore::applyToImport(PerformancesFile& file, const ImportedRange& range, LogChange::Direction direction)
{
    if (direction == LogChange::Direction::Forward) {
        const BatchUndo::MadeAgain made = BatchUndo::makeAgain(file, range);
        // Routes come before performances, as in importBatch, so a listener that is told of a
        // performance can already find its route.
        announceNewRoutes(made.routes, range.firstRoute);
        announceAppended(made.performances, range.first);
        return;
    }
    const BatchUndo::TakenBack taken = BatchUndo::takeBack(file, range);
    // The whole range leaves the ranking in one step, before the first signal, while
    // performanceRemoved is sent only for the indexes that takeBack reports.
    const std::vector<quint16> moved = m_routeTimes.removeRange(range.first, range.count);
    for (const std::uint32_t index : taken.removed)
        emit performanceRemoved(index);
    announceMovedBests(moved);
    // The routes go last, after the performances that may use them. With firstRoute 5 and
    // routeCount 3 this takes out 5, 6 and 7; a number no longer in the table is passed over.
    for (std::uint32_t i = 0; i < range.routeCount; ++i)
        removeRoute(static_cast<quint16>(range.firstRoute + i));
}

void LogStore::applyToRoute(const LogChange& change, LogChange::Direction direction)
{
    // For a route change, `index` holds the route number. deleteRoute put a quint16 there, so the
    // cast loses nothing.
    const auto number = static_cast<quint16>(change.index);
    if (direction == LogChange::Direction::Forward) {
        removeRouteRecord(number);
        return;
    }
    restoreRoute(number, change.route);
}

void LogStore::restoreRoute(quint16 number, const RouteRecord& record)
{
    RoutesFile file(RoutesFile::currentPath());
    // A route of that name made meanwhile would leave two routes that the name cannot tell apart.
    if (file.hasName(record.nameText()))
        throw CError(QStringLiteral("Route %1 cannot come back: another route has its name now").arg(Text::trim(record.nameText())));
    // Written back into its old slot, so performances that refer to the number find the same
    // route. The name check above comes first, so a refusal leaves file and table as they were.
    file.write(number, record);
    m_routes.add(Route::fromRecord(record, number));
    emit routeAdded(*m_routes.findByNumber(number));
    emit routesBatchDone();
}

void LogStore::removeRouteRecord(quint16 number)
{
    // The file comes first: if marking the record throws, the route stays in the table and no
    // signal is sent.
    RoutesFile(RoutesFile::currentPath()).markDeleted(number);
    removeRoute(number);
}

BatchWriter::Written LogStore::importBatch(const LogBatch& batch)
{
    const QString routesPath = RoutesFile::currentPath();
    // changeableFile throws before the batch is touched, and nothing is announced unless the write
    // returns.
    BatchWriter::Written written = BatchWriter::write(changeableFile(), routesPath, batch);
    announceNewRoutes(batch.routes, written.firstRoute);
    announceAppended(written.performances, written.firstIndex);
    // An empty batch is not recorded, as an undo of it would do nothing visible and would cost the
    // user a step.
    if (batch.performances.empty() && batch.routes.empty())
        return written;
    const auto count = static_cast<std::uint32_t>(written.performances.size());
    const auto routes = static_cast<std::uint32_t>(batch.routes.size());
    // The range is enough to find the import again: first 40 and count 12 stand for the records 40
    // to 51. The routes path is kept with it, as the path the batch was written with.
    recordChange(LogChange{.kind = LogChange::Kind::Imported,
                           .index = written.firstIndex,
                           .description = importDescription(count, routes),
                           .imported = {.first = written.firstIndex, .count = count, .firstRoute = written.firstRoute,
                                        .routeCount = routes, .routesPath = routesPath}});
    return written;
}

void LogStore::announceNewRoutes(const std::vector<RouteRecord>& records, quint16 firstNumber)
{
    // An import without new routes sends no routesBatchDone either.
    if (records.empty())
        return;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // New routes have consecutive numbers: a first number of 8 and three records give 8, 9 and
        // 10. Each is in the table before its signal, so listeners can look it up.
        const auto number = static_cast<quint16>(firstNumber + i);
        m_routes.add(Route::fromRecord(records[i], number));
        emit routeAdded(*m_routes.findByNumber(number));
    }
    emit routesBatchDone();
}

void LogStore::announceAppended(const std::vector<Performance>& performances, std::uint32_t first)
{
    // All the new times are ranked before the first signal, so each listener sees the final
    // standings and the moved bests are announced after the whole batch.
    const std::vector<quint16> moved = m_routeTimes.storeNew(first, performances);
    for (std::size_t i = 0; i < performances.size(); ++i) {
        m_yearMonths.add(performances[i].date);
        emit performanceAdded(performances[i], static_cast<std::uint32_t>(first + i));
        emit performanceDated(performances[i].date);
    }
    announceMovedBests(moved);
}

void LogStore::loadRoutes()
{
    emit routesReloaded();
    for (const Route& route : RoutesFile::readRoutes(RoutesFile::currentPath()))
        m_routes.add(route);
}

std::optional<Route> LogStore::findRouteByNumber(quint16 number) const
{
    return m_routes.findByNumber(number);
}

std::optional<Route> LogStore::findRouteByName(const QString& name) const
{
    return m_routes.findByName(Text::trim(name));
}

void LogStore::fillRouteList(const std::function<void(const QString&)>& insert) const
{
    for (const Route& route : m_routes.all())
        insert(route.name);
}

LogStore::RouteSave LogStore::saveRoute(const RouteRecord& record, std::optional<quint16> editing)
{
    std::optional<Route> edited;
    if (editing) {
        // The route may have been deleted while its dialog was open: never write into its slot.
        edited = m_routes.findByNumber(*editing);
        if (!edited)
            return {RouteSave::Outcome::RouteGone, {}};
    }
    // Comes after the test for a vanished route, which is reported as an outcome and not as an
    // error. Only a read-only log is refused, so a route can be saved with no log open.
    refuseIfReadOnly();
    RoutesFile file(RoutesFile::currentPath());
    // The record may keep the untrimmed bytes of the name it was read with.
    const bool keepsItsName = edited && Route::fromRecord(record, edited->number).nameBytes == edited->nameBytes;
    // The file still holds the edited route under its own name, so without the first condition an
    // edit that leaves the name alone would be refused as taken.
    if (!keepsItsName && file.hasNameBytes(record.nameBytes()))
        return {RouteSave::Outcome::NameTaken, {}};

    if (edited) {
        file.write(edited->number, record);
        Route route = Route::fromRecord(record, edited->number);
        m_routes.update(route);
        emit routeChanged(route);
        return {RouteSave::Outcome::Saved, route};
    }
    // The file assigns the number, so the table entry can be made only after the append. Neither
    // this nor the edit above calls recordChange, so the history does not cover them.
    const quint16 number = file.append(record);
    m_routes.add(Route::fromRecord(record, number));
    const Route route = *m_routes.findByNumber(number);
    emit routeAdded(route);
    emit routesBatchDone();
    return {RouteSave::Outcome::Saved, route};
}

void LogStore::removeRoute(quint16 number)
{
    // A number that is not in the table is ignored without a signal. The routes file is not
    // touched here; callers that delete the record do that first.
    if (!m_routes.findByNumber(number))
        return;
    m_routes.remove(number);
    emit routeRemoved(number);
}

LogStore::RouteDeletion LogStore::deleteRoute(quint16 number)
{
    // A number no longer in the table may name a slot that was deleted already: leave it be.
    const std::optional<Route> route = m_routes.findByNumber(number);
    if (!route)
        return RouteDeletion::Gone;
    // A log opened for reading leaves routes.dat alone as well as itself.
    refuseIfReadOnly();
    // The search covers only the open log; with none open, the route is deleted without one.
    if (m_file && m_file->usesRoute(number))
        return RouteDeletion::InUse;
    // Read while the record is still live, so that an undo can write the same bytes back.
    const RouteRecord record = RoutesFile(RoutesFile::currentPath()).read(number);
    removeRouteRecord(number);
    recordChange(LogChange{.kind = LogChange::Kind::RouteDeleted,
                           .index = number,
                           .before = {},
                           .after = {},
                           .route = record,
                           .description = QStringLiteral("delete of route ") + route->name});
    return RouteDeletion::Deleted;
}

void LogStore::sendAllRoutes()
{
    for (const Route& route : m_routes.all())
        emit routeAdded(route);
    emit routesBatchDone();
}

bool LogStore::setDistanceUnit(DistanceUnit unit)
{
    // Read before the write replaces it. Storing the same unit again returns true but sends no
    // signal, which spares the windows a needless rebuild.
    const DistanceUnit before = readDistanceUnit();
    if (!writeDistanceUnit(unit))
        return false;
    if (unit != before)
        emit distanceUnitChanged(unit);
    return true;
}
