#pragma once

#include "data/datekey.h"
#include "data/datetypes.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <stop_token>
#include <vector>

class PerformancesFile;
class RouteTable;

/**
 * One row of a route summary: the timed performances of one route within the period. The row
 * keeps the route's number, not the route, so a window showing it can look the route up again.
 */
struct RSummary {
    quint16 routeNumber = 0;
    /** The route's name as stored, for the order of the rows. */
    QByteArray name;
    /** The route's name as the Route column shows it. */
    QString nameText;
    std::uint32_t count = 0;
    /** The times added up in seconds; wide enough for any number of ten-hour workouts. */
    std::uint64_t totalSeconds = 0;
    ElapsedTime best;
    ElapsedTime average;
    ElapsedTime worst;
    QString bestText;
    QString averageText;
    QString worstText;
    QString distanceText;
    QString descriptionText;
};

/**
 * The route summary of a year, a month or all years: for every route with timed performances in
 * the period, how many there were and the best, average and worst time, rows by route name
 * descending byte by byte. A performance without a time (0:00:00) says nothing about how fast
 * the route was run and is left out, as the route graph leaves it out.
 */
class RouteSummaryTable final {
public:
    /**
     * Reads every live record of `file` once; performances of routes not in `routes` are left out.
     * A stop request ends the pass within a thousand records, leaving a table of part of the log.
     */
    static RouteSummaryTable build(const PerformancesFile& file, const RouteTable& routes, const DateKey& key,
                                   std::stop_token stop = {});
    /** A period without a log: no rows. */
    explicit RouteSummaryTable(const DateKey& key) : m_key(key) {}

    const DateKey& key() const { return m_key; }
    const std::vector<RSummary>& rows() const { return m_rows; }

private:
    DateKey m_key;
    std::vector<RSummary> m_rows;
};
