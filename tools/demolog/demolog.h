#pragma once

#include "data/performance.h"
#include "data/routerecord.h"

#include <QDate>
#include <QString>

#include <vector>

/**
 * A sample training log for a first look at the program: two years of runs over five named
 * routes up to `lastDay`, with times that improve as the runner gets fitter, a weight that
 * slowly falls, heart rates that follow the effort and temperatures that follow the seasons.
 * The same day and seed always give the same log.
 */
class DemoLog final {
public:
    explicit DemoLog(const QDate& lastDay, unsigned seed = 2026);

    const std::vector<RouteRecord>& routes() const { return m_routes; }
    /** In date order, as a runner would have entered them. */
    const std::vector<Performance>& performances() const { return m_performances; }

    /** Writes "routes.dat" and `logName` into `directory`, replacing both; throws CError. */
    void writeTo(const QString& directory, const QString& logName) const;

private:
    void addRoutes();
    void addPerformances(const QDate& lastDay, unsigned seed);

    std::vector<RouteRecord> m_routes;
    std::vector<Performance> m_performances;
};
