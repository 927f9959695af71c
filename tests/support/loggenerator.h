#pragma once

#include "data/performance.h"
#include "data/routerecord.h"

#include <QString>

#include <cstdint>

/**
 * The recipe of a large log for tests and benchmarks: `records` performances spread over `routes`
 * routes and over the years from `firstYear` on, every `deletedEvery`-th one deleted (0: none).
 * The same arguments always give the same bytes; `inDateOrder` off gives the bytes it always gave.
 * TestLog writes it (the two writers here are TestLog's).
 */
struct LogGenerator {
    std::uint32_t records = 1000;
    quint16 routes = 10;
    quint16 firstYear = 1990;
    quint16 years = 30;
    std::uint32_t deletedEvery = 0;
    /** Dates that grow with the index, as a log kept day by day holds them (else spread about). */
    bool inDateOrder = false;

    Performance performance(std::uint32_t index) const;
    RouteRecord route(quint16 number) const;

    /** Writes the performances file at `path` (replacing it) as TestLog(*this) does. */
    void writePerformances(const QString& path) const;
    /** Writes "routes.dat" in `directory`. */
    void writeRoutes(const QString& directory) const;
    /** Writes the log `name` in `directory` and its routes beside it; returns the log's path. */
    QString writeLog(const QString& directory, const QString& name) const;
};
