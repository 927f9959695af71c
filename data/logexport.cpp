#include "data/logexport.h"

#include "data/batchwriter.h"
#include "data/foreignfileerror.h"
#include "data/performancesfile.h"
#include "data/routesfile.h"
#include "data/routetable.h"
#include "data/yearmonthindex.h"
#include "platform/cerror.h"
#include "platform/filesystem.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace LogExport {

namespace {

QString heldLogText(const QString& logPath)
{
    return QStringLiteral("%1 is open in a running Korvalo, which may be changing it. Export it from there: "
                          "Export CSV... in the menu of the right mouse button in its window.")
        .arg(logPath);
}

/** Opens the log for reading, under the shared lock that a running Korvalo's exclusive lock refuses. */
void openForReading(PerformancesFile& log, const QString& logPath)
{
    try {
        log.openUnstamped(logPath, RecordFile::OpenMode::OpenExisting, RecordFile::Access::ReadOnly);
    } catch (const CError&) {
        if (RecordFile::isHeldElsewhere(logPath))
            throw CError(heldLogText(logPath));
        throw;
    }
}

/** The live routes of the routes file beside the log, read only; none when there is no such file. */
void readRoutesBeside(const QString& logPath, RouteTable& routes)
{
    const QString routesPath = PerformancesFile::directoryPart(logPath) + QLatin1Char('/') + QLatin1String(RoutesFile::kFileName);
    if (!QFile::exists(routesPath))
        return;
    RoutesFile(routesPath, RecordFile::OpenMode::OpenExisting, RecordFile::Access::ReadOnly)
        .forEachLive([&routes](quint16 number, const RouteRecord& record) { routes.add(Route::fromRecord(record, number)); });
}

} // namespace

void writeFile(const QString& path, const PerformancesFile& file, const RouteTable& routes, DistanceUnit distanceUnit,
               const LogCsv::Filter& include)
{
    if (file.isFileAt(path))
        throw CError(QStringLiteral("Could not write %1: it is the log being exported").arg(path));
    const auto writeCsv = [&](QIODevice& out) { LogCsv::write(out, file, routes, distanceUnit, include); };
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        FileSystem::writeInPlace(path, writeCsv);
    else
        FileSystem::replaceFile(target.isSymLink() && target.exists() ? target.canonicalFilePath() : path, writeCsv);
}

std::uint32_t exportLog(const QString& logPath, const QString& target, DistanceUnit distanceUnit)
{
    PerformancesFile log;
    openForReading(log, logPath);
    // Only read: an import that a crash cut short in its last step is refused, never exported in part.
    BatchWriter::recover(log);
    // The check the window makes when it opens a log, which also counts the damaged records.
    const YearMonthIndex index = YearMonthIndex::of(log);
    if (index.isForeign())
        throw ForeignFileError(logPath);
    RouteTable routes;
    readRoutesBeside(logPath, routes);
    if (target.isEmpty())
        FileSystem::writeToDescriptor(STDOUT_FILENO, QStringLiteral("to standard output"),
                                      [&](QIODevice& out) { LogCsv::write(out, log, routes, distanceUnit); });
    else
        writeFile(target, log, routes, distanceUnit);
    return index.damagedRecords();
}

} // namespace LogExport
