#pragma once

// A named log in a scratch directory with routes "Hill loop" (0, 5 km) and "Park run" (1, 8 km),
// opened by a LogStore, for the tests of what the store keeps beside the log.

#include "data/logstore.h"
#include "data/routesfile.h"
#include "scratchdirectory.h"

#include <QStringList>

#include <memory>

namespace LogFixture {

inline QByteArray routesOf(const QStringList& names, float distance = 5.0f)
{
    QByteArray bytes;
    for (const QString& name : names) {
        RouteRecord r;
        r.setNameText(name);
        r.distance = distance;
        distance += 3.0f;
        QByteArray record(RouteLayout::kSize, '\0');
        r.encode(record.data());
        bytes += record;
    }
    return bytes;
}

/** A workout on `route` in March 2026 on day `day`, of `minutes`:`seconds`. */
inline Performance run(quint16 route, int day, int minutes, int seconds = 0, const QString& notes = {})
{
    Performance p;
    p.date = Date{static_cast<quint8>(day), 3, 2026};
    p.routeNumber = route;
    p.time = ElapsedTime{static_cast<quint8>(minutes / 60), static_cast<quint8>(minutes % 60), static_cast<quint8>(seconds)};
    p.setNotesText(notes.isNull() ? QStringLiteral("Day %1").arg(day) : notes);
    return p;
}

/** Writes log/training.log with `records` and the two routes, and opens it in `store`. */
inline QString openLog(const ScratchDirectory& env, LogStore& store, const std::vector<Performance>& records)
{
    env.makeDirectory(QStringLiteral("log"));
    env.writeFile(QStringLiteral("log/routes.dat"), routesOf({QStringLiteral("Hill loop"), QStringLiteral("Park run")}));
    const QString path = env.path(QStringLiteral("log/training.log"));
    {
        PerformancesFile file;
        file.open(path, RecordFile::OpenMode::CreateOrReplace);
        for (const Performance& p : records)
            file.append(p);
    }
    store.loadNamed(path);
    return path;
}

/** The bytes of record `index` of the log at `path`, read straight from the file. */
inline QByteArray recordBytes(const QString& path, std::uint32_t index)
{
    return ScratchDirectory::readFile(path).mid(qsizetype{index} * qsizetype{PerformanceRecord::kSize},
                                                qsizetype{PerformanceRecord::kSize});
}

inline QByteArray encoded(const Performance& p)
{
    QByteArray bytes(PerformanceRecord::kSize, '\0');
    p.encode(bytes.data());
    return bytes;
}

} // namespace LogFixture
