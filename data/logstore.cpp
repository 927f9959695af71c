#include "data/logstore.h"

#include "data/routesfile.h"
#include "platform/cerror.h"
#include "platform/filesystem.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

LogStore::LogStore(QObject* parent) : QObject(parent) {}

LogStore::~LogStore()
{
    if (m_file)
        m_file->close();
}


namespace {

bool isRefusal(const CError& error)
{
    return error.errorNumber() == EACCES || error.errorNumber() == EROFS || error.errorNumber() == EPERM;
}

/** Opens a log read/write, or read-only when the user may read it but not write it. */
void openLogFile(PerformancesFile& file, const QString& path, RecordFile::OpenMode mode)
{
    try {
        file.open(path, mode);
        return;
    } catch (const CError& error) {
        if (!isRefusal(error) || !QFileInfo::exists(path))
            throw;
    }
    file.open(path, RecordFile::OpenMode::OpenExisting, RecordFile::Access::ReadOnly);
}

/** Files written by a Save as, removed again unless the Save as completes. */
class WrittenFiles final {
public:
    WrittenFiles() = default;
    ~WrittenFiles()
    {
        for (const QString& path : m_paths)
            QFile::remove(path);
    }
    WrittenFiles(const WrittenFiles&) = delete;
    WrittenFiles& operator=(const WrittenFiles&) = delete;

    void add(const QString& path) { m_paths << path; }
    void keep() { m_paths.clear(); }

private:
    QStringList m_paths;
};

const QString kReadOnly = QStringLiteral("This log is read-only: %1 can be viewed but not changed. Nothing was saved.");
const QString kDeleted = QStringLiteral("The log %1 has been deleted or moved away by another program, so nothing was "
                                        "saved: a change would be lost with it. Save as keeps the open log under a new name.");
const QString kReplaced = QStringLiteral("Another file has taken the place of the log %1, so nothing was saved: a change "
                                         "would go to a log that nobody can open again. Save as keeps the open log under a new name.");

} // namespace

bool LogStore::isReadOnly() const
{
    return m_file && m_file->isReadOnly();
}

void LogStore::requireChangeable() const
{
    if (!m_file)
        throw CError(QStringLiteral("No performances file is open"));
    if (m_file->isReadOnly())
        throw CError(kReadOnly.arg(m_path));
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
    replaceWithUntitled(UntitledLog::Keep);
}

void LogStore::loadNamed(const QString& path)
{
    switchTo(prepare(path, false, RecordFile::OpenMode::OpenOrCreate), UntitledLog::Keep);
}

void LogStore::newUntitled()
{
    replaceWithUntitled(UntitledLog::Discard);
}

void LogStore::openExisting(const QString& path)
{
    switchTo(prepare(path, false, RecordFile::OpenMode::OpenExisting), UntitledLog::Discard);
}

void LogStore::saveAs(const QString& target)
{
    if (!m_file)
        throw CError(QStringLiteral("No performances file is open"));
    WrittenFiles written;
    const QString targetRoutes = PerformancesFile::directoryPart(target) + QLatin1Char('/') + QLatin1String(RoutesFile::kFileName);
    if (carryRoutesTo(targetRoutes))
        written.add(targetRoutes);
    m_file->copyTo(target);
    written.add(target);
    PreparedLog copy = prepare(target, false, RecordFile::OpenMode::OpenExisting);
    switchTo(std::move(copy), UntitledLog::Discard);
    written.keep();
}

void LogStore::closeDiscardingUntitled()
{
    emit aboutToLoad();
    letGoOfLog(UntitledLog::Discard);
}

LogStore::PreparedLog LogStore::prepare(const QString& path, bool untitled, RecordFile::OpenMode mode) const
{
    PreparedLog log{.file = std::make_shared<PerformancesFile>(), .path = path, .untitled = untitled};
    openLogFile(*log.file, path, mode);
    if (untitled)
        return log;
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
    emit aboutToLoad();
    letGoOfLog(untitledLog);
    install(std::move(log));
}

void LogStore::replaceWithUntitled(UntitledLog untitledLog)
{
    if (!m_file || !m_untitled) {
        switchTo(prepare(PerformancesFile::untitledPath(), true, RecordFile::OpenMode::OpenOrCreate), untitledLog);
        return;
    }
    // The untitled log is the one open: it must be let go before it can be opened, or made, again.
    emit aboutToLoad();
    letGoOfLog(untitledLog);
    install(prepare(PerformancesFile::untitledPath(), true, RecordFile::OpenMode::OpenOrCreate));
}

void LogStore::letGoOfLog(UntitledLog untitledLog)
{
    if (!m_file)
        return;
    bool stillNamed = false;
    try {
        stillNamed = m_file->presence() == RecordFile::Presence::Named;
    } catch (const CError&) {
    }
    m_file->close();
    m_file.reset();
    // A file that another program put in the untitled log's place is not ours to delete.
    if (untitledLog == UntitledLog::Discard && m_untitled && stillNamed)
        QFile::remove(PerformancesFile::untitledPath());
}

void LogStore::install(PreparedLog log)
{
    m_file = std::move(log.file);
    m_path = log.path;
    m_untitled = log.untitled;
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
    FileSystem::copyToNewFile(routes, targetRoutes);
    return true;
}

PerformancesFile& LogStore::changeableFile()
{
    requireChangeable();
    return *m_file;
}

std::uint32_t LogStore::savePerformance(const Performance& performance, qint64 index)
{
    std::uint32_t stored = 0;
    if (index < 0) {
        stored = changeableFile().append(performance);
        emit performanceAdded(performance, stored);
    } else {
        stored = static_cast<std::uint32_t>(index);
        changeableFile().write(stored, performance);
        emit performanceChanged(performance, stored);
    }
    emit performanceDated(performance.date);
    return stored;
}

void LogStore::deletePerformance(std::uint32_t index)
{
    changeableFile().markDeleted(index);
    emit performanceRemoved(index);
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
    if (isReadOnly())
        throw CError(kReadOnly.arg(m_path));
    RoutesFile file(RoutesFile::currentPath());
    // The record may keep the untrimmed bytes of the name it was read with.
    const bool keepsItsName = edited && Text::trim(record.nameText()) == edited->name;
    if (!keepsItsName && file.hasName(record.nameText()))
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
    m_routes.remove(number);
}

void LogStore::sendAllRoutes()
{
    for (const Route& route : m_routes.all())
        emit routeAdded(route);
    emit routesBatchDone();
}
