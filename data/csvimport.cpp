#include "data/csvimport.h"

#include "data/logstore.h"

#include <QHash>

namespace {

/** The routes that the rows name and the table does not hold, in the order the rows first name them. */
std::vector<RouteRecord> newRoutesOf(const std::vector<LogCsv::ImportRow>& rows, const RouteTable& routes,
                                     QHash<QString, qsizetype>& newIndexes)
{
    std::vector<RouteRecord> records;
    for (const LogCsv::ImportRow& row : rows) {
        if (newIndexes.contains(row.routeName) || routes.findByName(row.routeName))
            continue;
        RouteRecord record;
        record.setNameText(row.routeName);
        record.distance = row.distance.value_or(0.0f);
        newIndexes.insert(row.routeName, static_cast<qsizetype>(records.size()));
        records.push_back(record);
    }
    return records;
}

} // namespace

CsvImport::Outcome CsvImport::store(const std::vector<LogCsv::ImportRow>& rows)
{
    m_log.requireChangeable();
    QHash<QString, qsizetype> newIndexes;
    const std::vector<quint16> created = m_log.addRoutes(newRoutesOf(rows, m_log.routes(), newIndexes));

    std::vector<Performance> performances;
    performances.reserve(rows.size());
    for (const LogCsv::ImportRow& row : rows) {
        Performance performance = row.performance;
        const auto found = newIndexes.constFind(row.routeName);
        performance.routeNumber =
            found != newIndexes.cend() ? created[static_cast<std::size_t>(*found)] : m_log.routes().findByName(row.routeName)->number;
        performances.push_back(performance);
    }
    m_log.appendPerformances(performances);
    return {.performances = static_cast<std::uint32_t>(performances.size()),
            .routesCreated = static_cast<std::uint32_t>(created.size())};
}
