#include "data/logstore.h"

#include "data/foreignfileerror.h"
#include "data/rankline.h"
#include "data/routesfile.h"
#include "data/units.h"
#include "platform/cerror.h"
#include "platform/text.h"

#include <QDir>
#include <QHash>
#include <QFile>

const QString LogStore::kUntitledHeldText = QStringLiteral("Korvalo is already running with the untitled log.");

LogStore::LogStore(QObject* parent) : QObject(parent) {}

LogStore::~LogStore()
{
    if (m_file)
        m_file->close();
}

void LogStore::loadUntitled()
{
    releaseLog(UntitledLog::Keep);
    load(PerformancesFile::untitledPath(), true);
}

void LogStore::loadNamed(const QString& path)
{
    releaseLog(UntitledLog::Keep);
    load(path, false);
}

void LogStore::newUntitled()
{
    releaseLog(UntitledLog::Discard);
    load(PerformancesFile::untitledPath(), true);
}

void LogStore::openExisting(const QString& path)
{
    CheckedLog log = openChecked(path, RecordFile::OpenMode::OpenExisting);
    releaseLog(UntitledLog::Discard);
    adopt(std::move(log), path, false);
}

void LogStore::saveAs(const QString& target)
{
    writableFile().copyTo(target);
    releaseLog(UntitledLog::Discard);
    carryRoutesTo(PerformancesFile::directoryPart(target));
    load(target, false);
}

void LogStore::closeDiscardingUntitled()
{
    releaseLog(UntitledLog::Discard);
}

void LogStore::releaseLog(UntitledLog untitledLog)
{
    emit aboutToLoad();
    if (m_file)
        m_file->close();
    m_file.reset();
    m_yearMonths = YearMonthIndex();
    m_routeTimes.clear();
    if (m_history.size() > 0) {
        m_history.clear();
        emit historyCleared();
    }
    if (untitledLog == UntitledLog::Discard && m_untitled)
        QFile::remove(PerformancesFile::untitledPath());
}

void LogStore::load(const QString& path, bool untitled)
{
    try {
        adopt(openChecked(path, RecordFile::OpenMode::OpenOrCreate), path, untitled);
    } catch (const CError&) {
        // The scratch file's name means nothing to the user; the copy that holds it does.
        if (untitled && RecordFile::isHeldElsewhere(path))
            throw CError(kUntitledHeldText);
        throw;
    }
}

LogStore::CheckedLog LogStore::openChecked(const QString& path, RecordFile::OpenMode mode)
{
    auto file = std::make_shared<PerformancesFile>();
    file->openUnstamped(path, mode);
    // The pass that finds the years and months of the tree is the one that checks the records
    // and ranks the times of every route.
    YearMonthIndex::Builder months;
    RouteTimes::Builder times(file->count());
    file->forEachLive(
        0, file->count(),
        [&](std::uint32_t index, const Performance& performance) {
            months.add(performance.date);
            times.add(index, performance);
            return true;
        },
        [&months](std::uint32_t) { months.addDamaged(); });
    YearMonthIndex yearMonths = months.finish();
    if (yearMonths.isForeign()) {
        file->close();
        throw ForeignFileError(path);
    }
    file->stampType();
    return {.file = std::move(file), .yearMonths = std::move(yearMonths), .routeTimes = times.finish()};
}

void LogStore::adopt(CheckedLog log, const QString& path, bool untitled)
{
    m_file = std::move(log.file);
    m_yearMonths = std::move(log.yearMonths);
    m_routeTimes = std::move(log.routeTimes);
    m_path = path;
    m_untitled = untitled;
    if (!untitled) {
        m_routes.clear();
        // A directory that cannot be entered leaves the routes of the current one in use.
        QDir::setCurrent(PerformancesFile::directoryPart(path));
        loadRoutes();
    }
    emit loaded();
}

void LogStore::carryRoutesTo(const QString& targetDirectory)
{
    const QString targetRoutes = targetDirectory + QLatin1Char('/') + QLatin1String(RoutesFile::kFileName);
    try {
        RoutesFile existing(targetRoutes, RecordFile::OpenMode::OpenExisting);
        return; // the target directory's own routes stay in use, even when they differ
    } catch (const CError&) {
    }
    QFile routes(RoutesFile::currentPath());
    if (!routes.copy(targetRoutes))
        throw CError(QStringLiteral("Could not copy %1 to %2: %3").arg(routes.fileName(), targetRoutes, routes.errorString()));
}

PerformancesFile& LogStore::writableFile()
{
    if (!m_file)
        throw CError(QStringLiteral("No performances file is open"));
    return *m_file;
}

std::vector<quint16> LogStore::reindex(std::uint32_t index, const Performance* performance)
{
    // The routes whose best may move: the one the record was ranked under and the one it is now on.
    std::vector<quint16> touched;
    if (const std::optional<quint16> oldRoute = m_routeTimes.routeOf(index))
        touched.push_back(*oldRoute);
    if (performance && (touched.empty() || touched.front() != performance->routeNumber))
        touched.push_back(performance->routeNumber);
    std::vector<std::optional<RouteTimes::Timed>> bestsBefore;
    for (const quint16 route : touched)
        bestsBefore.push_back(m_routeTimes.bestOf(route));
    if (performance)
        m_routeTimes.store(index, *performance);
    else
        m_routeTimes.remove(index);
    std::vector<quint16> moved;
    for (std::size_t i = 0; i < touched.size(); ++i) {
        if (m_routeTimes.bestOf(touched[i]) != bestsBefore[i])
            moved.push_back(touched[i]);
    }
    return moved;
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
    const Date otherDate = standing->fastestOther ? m_file->read(standing->fastestOther->index).date : Date{};
    return RankLine::text(*standing, route->name, otherDate);
}

std::uint32_t LogStore::savePerformance(const Performance& performance, qint64 index)
{
    if (index < 0) {
        const std::uint32_t stored = writableFile().append(performance);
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
    PerformancesFile& file = writableFile();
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
    const Performance before = writableFile().read(index);
    writableFile().markDeleted(index);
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
    const std::vector<quint16> moved = reindex(index, &performance);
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
    const std::vector<quint16> moved = reindex(index, nullptr);
    emit performanceRemoved(index);
    announceMovedBests(moved);
}

void LogStore::recordChange(LogChange change)
{
    const QString description = change.description;
    m_history.record(std::move(change));
    emit changeRecorded(description);
}

QString LogStore::describe(const Performance& performance) const
{
    const std::optional<Route> route = m_routes.findByNumber(performance.routeNumber);
    const QString routeName = route ? route->name : QStringLiteral("route %1").arg(performance.routeNumber);
    return RankLine::dateText(performance.date) + QStringLiteral(" on ") + routeName;
}

bool LogStore::undo()
{
    if (!m_history.canUndo())
        return false;
    apply(m_history.toUndo(), Direction::Back);
    m_history.stepBack();
    emit historyMoved();
    return true;
}

bool LogStore::redo()
{
    if (!m_history.canRedo())
        return false;
    apply(m_history.toRedo(), Direction::Forward);
    m_history.stepForward();
    emit historyMoved();
    return true;
}

void LogStore::apply(const LogChange& change, Direction direction)
{
    const bool back = direction == Direction::Back;
    PerformancesFile& file = writableFile();
    switch (change.kind) {
    case LogChange::Kind::PerformanceAdded:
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
    }
}

void LogStore::applyToRoute(const LogChange& change, Direction direction)
{
    const auto number = static_cast<quint16>(change.index);
    if (direction == Direction::Forward) {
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
    file.write(number, record);
    m_routes.add(Route::fromRecord(record, number));
    emit routeAdded(*m_routes.findByNumber(number));
    emit routesBatchDone();
}

void LogStore::removeRouteRecord(quint16 number)
{
    RoutesFile(RoutesFile::currentPath()).markDeleted(number);
    removeRoute(number);
}

LogStore::ImportOutcome LogStore::importPerformances(const std::vector<LogCsv::ImportRow>& rows)
{
    PerformancesFile& file = writableFile();
    ImportOutcome outcome;
    QHash<QString, quint16> numbers;
    std::vector<Performance> performances;
    performances.reserve(rows.size());
    std::optional<RoutesFile> routesFile;
    for (const LogCsv::ImportRow& row : rows) {
        auto found = numbers.constFind(row.routeName);
        if (found == numbers.cend()) {
            std::optional<Route> route = m_routes.findByName(row.routeName);
            if (!route) {
                RouteRecord record;
                record.setNameText(row.routeName);
                record.distance = row.distance.value_or(0.0f);
                if (!routesFile)
                    routesFile.emplace(RoutesFile::currentPath());
                const quint16 number = routesFile->append(record);
                m_routes.add(Route::fromRecord(record, number));
                route = m_routes.findByNumber(number);
                ++outcome.routesCreated;
                emit routeAdded(*route);
            }
            found = numbers.insert(row.routeName, route->number);
        }
        Performance performance = row.performance;
        performance.routeNumber = *found;
        performances.push_back(performance);
    }
    if (outcome.routesCreated > 0)
        emit routesBatchDone();

    std::vector<quint16> touched;
    for (const Performance& p : performances) {
        if (std::find(touched.begin(), touched.end(), p.routeNumber) == touched.end())
            touched.push_back(p.routeNumber);
    }
    std::vector<std::optional<RouteTimes::Timed>> bestsBefore;
    for (const quint16 route : touched)
        bestsBefore.push_back(m_routeTimes.bestOf(route));
    const std::uint32_t first = file.appendMany(performances);
    m_routeTimes.storeNew(first, performances);
    for (std::size_t i = 0; i < performances.size(); ++i) {
        m_yearMonths.add(performances[i].date);
        emit performanceAdded(performances[i], static_cast<std::uint32_t>(first + i));
        emit performanceDated(performances[i].date);
    }
    for (std::size_t i = 0; i < touched.size(); ++i) {
        if (m_routeTimes.bestOf(touched[i]) != bestsBefore[i])
            emit routeBestChanged(touched[i]);
    }
    outcome.performances = static_cast<std::uint32_t>(performances.size());
    return outcome;
}

void LogStore::loadRoutes()
{
    emit routesReloaded();
    const RoutesFile file(RoutesFile::currentPath());
    file.forEachLive([this](quint16 number, const RouteRecord& record) { m_routes.add(Route::fromRecord(record, number)); });
}

std::optional<Route> LogStore::findRouteByNumber(quint16 number) const
{
    return m_routes.findByNumber(number);
}

std::optional<Route> LogStore::findRouteByName(const QString& name) const
{
    return m_routes.findByName(Text::trim(name));
}

std::optional<Route> LogStore::findRouteByNameBytes(const QByteArray& nameBytes) const
{
    return m_routes.findByNameBytes(nameBytes);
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
    RoutesFile file(RoutesFile::currentPath());
    const bool keepsItsName = edited && record.nameBytes() == edited->nameBytes;
    if (!keepsItsName && file.hasNameBytes(record.nameBytes()))
        return {RouteSave::Outcome::NameTaken, {}};

    if (edited) {
        file.write(edited->number, record);
        Route route = Route::fromRecord(record, edited->number);
        m_routes.update(route);
        emit routeChanged(route);
        return {RouteSave::Outcome::Saved, route};
    }
    const quint16 number = file.append(record);
    m_routes.add(Route::fromRecord(record, number));
    const Route route = *m_routes.findByNumber(number);
    emit routeAdded(route);
    emit routesBatchDone();
    return {RouteSave::Outcome::Saved, route};
}

void LogStore::removeRoute(quint16 number)
{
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
    if (m_file && m_file->usesRoute(number))
        return RouteDeletion::InUse;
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
    const DistanceUnit before = readDistanceUnit();
    if (!writeDistanceUnit(unit))
        return false;
    if (unit != before)
        emit distanceUnitChanged(unit);
    return true;
}
