#include "data/batchwriter.h"

#include "data/performancesfile.h"
#include "data/routesfile.h"
#include "platform/cerror.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

// Why a batch is written in these steps
//
// A batch changes two files, and neither has room for anything but records: no header, no
// transaction. Every reader, this program or another one, passes over a record whose status
// byte is 1 and counts every other record. So the batch is written where nobody counts it
// first, and one rename decides whether it counts:
//
// 1. The intent record beside the log says where the batch goes, state Pending.
// 2. The new routes are appended to the routes file marked deleted, in one write, flushed.
// 3. The performances are appended to the log marked deleted, in one write, flushed.
//    A crash up to here leaves records that no reader counts; the next open cuts them off.
// 4. The intent record is renamed into place as Committed: from now on the batch counts.
// 5. The routes, then the performances, are made live and flushed; then the intent record goes.
//    A crash here leaves part of the batch live for a reader that knows nothing of the intent
//    record; the next open of the log by this program makes the rest live before it reads a
//    record. Routes go live first, so that a live performance always has its route.
//
// A failure the program sees (a full disk, a write error, no route number left) puts both files
// back before it is reported, first taking the commit back if it was made. Nothing is written
// in the middle of either file, so another log's routes added to the same routes file after a
// crash are never lost: the batch's routes are cut off only while they are the file's end.

namespace {

std::uint32_t endOf(std::uint32_t first, std::uint32_t count)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{first} + count, std::numeric_limits<std::uint32_t>::max()));
}

const QString kCutShort = QStringLiteral("The log %1 holds an import that was cut short. Korvalo finishes it when it opens the log "
                                         "where it may write it; until then the log is not read, since it would show only part of the import.");

} // namespace

BatchWriter::Written BatchWriter::write(PerformancesFile& log, const QString& routesPath, const LogBatch& batch)
{
    std::optional<RoutesFile> routes;
    if (!batch.routes.empty())
        routes.emplace(routesPath);
    ImportIntent intent{.state = ImportIntent::State::Pending,
                        .logFirst = log.count(),
                        .logCount = static_cast<std::uint32_t>(batch.performances.size()),
                        .routesFirst = routes ? routes->recordCount() : 0,
                        .routesCount = static_cast<std::uint32_t>(batch.routes.size()),
                        .routesPath = routesPath};
    if (routes)
        routes->requireRoomFor(static_cast<std::uint32_t>(std::min<std::size_t>(batch.routes.size(), RoutesFile::kMaxRoutes + 1)));
    Written written = placed(batch, intent.logFirst, intent.routesFirst);
    if (batch.routes.empty() && batch.performances.empty())
        return written;

    const QString intentPath = ImportIntent::pathFor(log.absolutePath());
    ImportIntent::write(intentPath, intent);
    RoutesFile* routesFile = routes ? &*routes : nullptr;
    try {
        if (routesFile)
            routesFile->appendHidden(batch.routes);
        log.appendHidden(written.performances);
        intent.state = ImportIntent::State::Committed;
        ImportIntent::write(intentPath, intent);
        finish(log, routesFile, intent);
        ImportIntent::remove(intentPath);
    } catch (const CError&) {
        abandon(log, routesFile, intent, intentPath);
        throw;
    }
    return written;
}

BatchWriter::Written BatchWriter::placed(const LogBatch& batch, std::uint32_t firstIndex, std::uint32_t firstRoute)
{
    Written written{.firstIndex = firstIndex, .firstRoute = static_cast<quint16>(firstRoute), .performances = {}};
    written.performances.reserve(batch.performances.size());
    for (const LogBatch::Entry& entry : batch.performances) {
        Performance performance = entry.performance;
        performance.status = 0;
        if (entry.newRoute) {
            if (*entry.newRoute >= batch.routes.size())
                throw CError(QStringLiteral("A performance of the batch names new route %1 of %2").arg(*entry.newRoute).arg(batch.routes.size()));
            performance.routeNumber = static_cast<quint16>(firstRoute + *entry.newRoute);
        }
        written.performances.push_back(performance);
    }
    return written;
}

void BatchWriter::recover(PerformancesFile& log)
{
    const QString intentPath = ImportIntent::pathFor(log.absolutePath());
    const std::optional<ImportIntent> intent = ImportIntent::read(intentPath);
    if (!intent)
        return;
    if (log.isReadOnly()) {
        if (intent->state == ImportIntent::State::Committed)
            throw CError(kCutShort.arg(log.path()));
        return;
    }
    std::optional<RoutesFile> routes;
    if (intent->routesCount > 0 && QFileInfo::exists(intent->routesPath))
        routes.emplace(intent->routesPath, RecordFile::OpenMode::OpenExisting);
    RoutesFile* routesFile = routes ? &*routes : nullptr;
    if (intent->state == ImportIntent::State::Committed)
        finish(log, routesFile, *intent);
    else
        rollBack(log, routesFile, *intent);
    ImportIntent::remove(intentPath);
}

void BatchWriter::finish(PerformancesFile& log, RoutesFile* routes, const ImportIntent& intent)
{
    if (routes)
        routes->setLive(intent.routesFirst, intent.routesCount, true);
    log.setLive(intent.logFirst, intent.logCount, true);
}

void BatchWriter::rollBack(PerformancesFile& log, RoutesFile* routes, const ImportIntent& intent)
{
    // Performances first, so that none is left live without its route.
    if (!log.cutOffTail(intent.logFirst, endOf(intent.logFirst, intent.logCount)))
        log.setLive(intent.logFirst, intent.logCount, false);
    if (routes && !routes->cutOffTail(intent.routesFirst, endOf(intent.routesFirst, intent.routesCount)))
        routes->setLive(intent.routesFirst, intent.routesCount, false);
}

void BatchWriter::abandon(PerformancesFile& log, RoutesFile* routes, ImportIntent intent, const QString& intentPath)
{
    try {
        // The commit is taken back before anything is rolled back: were that to fail, the next
        // open must still find the whole batch to make live.
        if (intent.state == ImportIntent::State::Committed) {
            intent.state = ImportIntent::State::Pending;
            ImportIntent::write(intentPath, intent);
        }
        rollBack(log, routes, intent);
        ImportIntent::remove(intentPath);
    } catch (const CError&) {
        // What is left is put right by the next open of the log, as the intent record on disk says.
    }
}
