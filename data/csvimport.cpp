#include "data/csvimport.h"

#include "data/logstore.h"
#include "platform/filesystem.h"

#include <QHash>

namespace {

/** The routes that the rows name and the table does not hold, in the order the rows first name them. */
std::vector<RouteRecord> newRoutesOf(const std::vector<LogCsv::ImportRow>& rows, const RouteTable& routes,
                                     QHash<QString, std::size_t>& newIndexes)
{
    std::vector<RouteRecord> records;
    for (const LogCsv::ImportRow& row : rows) {
        if (newIndexes.contains(row.routeName) || routes.findByName(row.routeName))
            continue;
        RouteRecord record;
        record.setNameText(row.routeName);
        record.distance = row.distance.value_or(0.0f);
        newIndexes.insert(row.routeName, records.size());
        records.push_back(record);
    }
    return records;
}

} // namespace

CsvImport::Outcome CsvImport::store(const std::vector<LogCsv::ImportRow>& rows)
{
    m_log.requireChangeable();
    QHash<QString, std::size_t> newIndexes;
    LogBatch batch;
    batch.routes = newRoutesOf(rows, m_log.routes(), newIndexes);
    batch.performances.reserve(rows.size());
    for (const LogCsv::ImportRow& row : rows) {
        LogBatch::Entry& entry = batch.performances.emplace_back(LogBatch::Entry{.performance = row.performance, .newRoute = {}});
        const auto found = newIndexes.constFind(row.routeName);
        if (found != newIndexes.cend())
            entry.newRoute = *found;
        else
            entry.performance.routeNumber = m_log.routes().findByName(row.routeName)->number;
    }
    m_log.importBatch(batch);
    return {.performances = static_cast<std::uint32_t>(batch.performances.size()),
            .routesCreated = static_cast<std::uint32_t>(batch.routes.size())};
}

CsvImport::FileOutcome CsvImport::importFile(const QString& path, DistanceUnit distanceUnit, const Progress& progress)
{
    // The file is read to its end before a line is looked at: part of a file must never pass for the whole.
    const QByteArray bytes = FileSystem::readWholeFile(path);
    std::function<bool(qint64)> step;
    if (progress)
        step = [&progress, total = bytes.size()](qint64 read) { return progress(read, total); };
    LogCsv::ParsedImport parsed = LogCsv::parse(bytes, m_log.routes(), distanceUnit, step);
    if (parsed.error)
        return {.stored = {}, .error = parsed.error};
    return {.stored = store(parsed.rows), .error = {}};
}
