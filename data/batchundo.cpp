#include "data/batchundo.h"

#include "data/performancesfile.h"
#include "data/rankline.h"
#include "data/route.h"
#include "data/routesfile.h"
#include "platform/cerror.h"

#include <QSet>

#include <optional>

// Only status bytes are written: a route renamed or given another distance after the import
// leaves with its new record and comes back with it. Nothing is read once the first file has
// been written, and a failed pass over the second file gives the first its status bytes back,
// so a failure (a disk error, another program holding the routes file) changes nothing. The
// record file puts back the bytes of a failed write itself.

namespace {

/** Opens the routes file of an import that created routes; it is held, locked, until the step is done. */
void openRoutesOf(const ImportedRange& range, std::optional<RoutesFile>& routes)
{
    if (range.routeCount > 0)
        routes.emplace(range.routesPath, RecordFile::OpenMode::OpenExisting);
}

std::uint32_t endOf(const ImportedRange& range)
{
    return range.first + range.count;
}

void refuseWhileRoutesUsed(const PerformancesFile& log, const RoutesFile& routes, const ImportedRange& range)
{
    const std::optional<std::uint32_t> user = log.findUserOfRoutes(range.firstRoute, range.routeCount, range.first, endOf(range));
    if (!user)
        return;
    const Performance performance = log.read(*user);
    const QString route = Route::fromRecord(routes.read(performance.routeNumber), performance.routeNumber).name;
    throw CError(QStringLiteral("The import cannot be undone: its new route %1 is used by the performance of %2, which is not "
                                "part of the import. Nothing was changed.")
                     .arg(route, RankLine::dateText(performance.date)));
}

/** The import's route records, refused when another live route has the name one of them has now. */
std::vector<RouteRecord> routesComingBack(const RoutesFile& routes, const ImportedRange& range)
{
    const std::uint32_t end = std::uint32_t{range.firstRoute} + range.routeCount;
    QSet<QByteArray> otherNames;
    routes.forEachLive([&](quint16 number, const RouteRecord& record) {
        if (number < range.firstRoute || number >= end)
            otherNames.insert(Route::fromRecord(record, number).nameBytes);
    });
    std::vector<RouteRecord> records;
    for (std::uint32_t number = range.firstRoute; number < end; ++number) {
        RouteRecord record = routes.read(static_cast<quint16>(number));
        const Route route = Route::fromRecord(record, static_cast<quint16>(number));
        if (otherNames.contains(route.nameBytes))
            throw CError(QStringLiteral("The import cannot be made again: another route is named %1 now, as a route of the import was. "
                                        "Nothing was changed.")
                             .arg(route.name));
        record.status = 0;
        records.push_back(record);
    }
    return records;
}

/** Gives `file` back its status bytes after the other file failed; the first failure is the one reported. */
template <typename File>
void putBackAfterFailure(File& file, std::uint32_t first, const RecordFile::StatusBytes& statuses)
{
    try {
        file.putBackStatus(first, statuses);
    } catch (const CError&) {
        // What the disk does not take back stays as it is; the error that is raised says why.
    }
}

} // namespace

BatchUndo::TakenBack BatchUndo::takeBack(PerformancesFile& log, const ImportedRange& range)
{
    std::optional<RoutesFile> routes;
    openRoutesOf(range, routes);
    if (routes)
        refuseWhileRoutesUsed(log, *routes, range);
    TakenBack taken;
    log.forEachLive(range.first, endOf(range), [&taken](std::uint32_t index, const Performance&) {
        taken.removed.push_back(index);
        return true;
    });
    // Records first, so that no live record is ever left without its route.
    const RecordFile::StatusBytes logStatus = log.setLive(range.first, range.count, false);
    if (routes) {
        try {
            routes->setLive(range.firstRoute, range.routeCount, false);
        } catch (const CError&) {
            putBackAfterFailure(log, range.first, logStatus);
            throw;
        }
    }
    return taken;
}

BatchUndo::MadeAgain BatchUndo::makeAgain(PerformancesFile& log, const ImportedRange& range)
{
    std::optional<RoutesFile> routes;
    openRoutesOf(range, routes);
    MadeAgain made;
    if (routes)
        made.routes = routesComingBack(*routes, range);
    made.performances = log.readMany(range.first, range.count);
    if (made.performances.size() != range.count)
        throw CError(QStringLiteral("The import cannot be made again: %1 no longer holds its records. Nothing was changed.").arg(log.path()));
    for (Performance& performance : made.performances)
        performance.status = 0;
    // Routes first, so that no live record is ever left without its route.
    RecordFile::StatusBytes routesStatus;
    if (routes)
        routesStatus = routes->setLive(range.firstRoute, range.routeCount, true);
    try {
        log.setLive(range.first, range.count, true);
    } catch (const CError&) {
        if (routes)
            putBackAfterFailure(*routes, range.firstRoute, routesStatus);
        throw;
    }
    return made;
}
