#pragma once

// A named log in a scratch directory with routes "Hill loop" (0, 5 km) and "Park run" (1, 8 km),
// opened by a LogStore, for the tests of what the store keeps beside the log. The files are made
// by TestLog.

#include "data/logstore.h"
#include "scratchdirectory.h"
#include "testlog.h"

#include <QStringList>

#include <vector>

namespace LogFixture {

/** The bytes of a routes file of `names`, the first `distance` long and each next one `step` longer. */
inline QByteArray routesOf(const QStringList& names, float distance = 5.0f, float step = 3.0f)
{
    TestLog log;
    for (const QString& name : names) {
        log.addRoute({.name = name, .distance = distance});
        distance += step;
    }
    return log.routesBytes();
}

/** A workout on `route` in March 2026 on day `day`, of `minutes`:`seconds`. */
inline Performance run(quint16 route, int day, int minutes, int seconds = 0, const QString& notes = {})
{
    const TestLog::PerformanceFields fields{
        .date = Date{static_cast<quint8>(day), 3, 2026},
        .route = route,
        .time = ElapsedTime{static_cast<quint8>(minutes / 60), static_cast<quint8>(minutes % 60), static_cast<quint8>(seconds)},
        .notes = notes.isNull() ? QStringLiteral("Day %1").arg(day) : notes,
    };
    return fields.record();
}

/** Writes log/training.log with `records` and the two routes, and opens it in `store`. */
inline QString openLog(const ScratchDirectory& env, LogStore& store, const std::vector<Performance>& records)
{
    TestLog log;
    log.addRoute({.name = QStringLiteral("Hill loop"), .distance = 5.0f}).addRoute({.name = QStringLiteral("Park run"), .distance = 8.0f});
    const QString path = log.addAll(records).write(env.path(QStringLiteral("log/training.log")));
    store.loadNamed(path);
    return path;
}

/** The bytes of record `index` of the log at `path`, read straight from the file. */
inline QByteArray recordBytes(const QString& path, std::uint32_t index)
{
    return ScratchDirectory::readFile(path).mid(qsizetype{index} * qsizetype{PerformanceRecord::kSize},
                                                qsizetype{PerformanceRecord::kSize});
}

/** "number name" of every route in the table of `store`. */
inline QStringList routeList(const LogStore& store)
{
    QStringList routes;
    for (const Route& route : store.routes().all())
        routes << QStringLiteral("%1 %2").arg(route.number).arg(route.name);
    return routes;
}

inline QByteArray encoded(const Performance& p)
{
    return TestLog::encoded(p);
}

} // namespace LogFixture
