#include "data/logstore.h"

#include "data/foreignfileerror.h"
#include "data/routesfile.h"
#include "data/units.h"
#include "platform/cerror.h"
#include "platform/text.h"

#include <QDir>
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
    m_indexAtLoad = YearMonthIndex();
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
    // The pass that finds the years and months of the tree is the one that checks the records.
    YearMonthIndex index = YearMonthIndex::of(*file);
    if (index.isForeign()) {
        file->close();
        throw ForeignFileError(path);
    }
    file->stampType();
    return {std::move(file), std::move(index)};
}

void LogStore::adopt(CheckedLog log, const QString& path, bool untitled)
{
    m_file = std::move(log.file);
    m_indexAtLoad = std::move(log.index);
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

std::uint32_t LogStore::savePerformance(const Performance& performance, qint64 index)
{
    std::uint32_t stored = 0;
    if (index < 0) {
        stored = writableFile().append(performance);
        emit performanceAdded(performance, stored);
    } else {
        stored = static_cast<std::uint32_t>(index);
        PerformancesFile& file = writableFile();
        if (file.read(stored).isDeleted())
            throw CError(QStringLiteral("Performance %1 of %2 has been deleted and is not written over").arg(stored).arg(file.path()));
        file.write(stored, performance);
        emit performanceChanged(performance, stored);
    }
    emit performanceDated(performance.date);
    return stored;
}

void LogStore::deletePerformance(std::uint32_t index)
{
    writableFile().markDeleted(index);
    emit performanceRemoved(index);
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
    if (!m_routes.findByNumber(number))
        return RouteDeletion::Gone;
    if (m_file && m_file->usesRoute(number))
        return RouteDeletion::InUse;
    RoutesFile(RoutesFile::currentPath()).markDeleted(number);
    removeRoute(number);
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
