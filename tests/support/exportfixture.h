#pragma once

// A small log for the tests of the CSV export: two workouts on the routes "Hill loop" (5 km) and
// "Park run" (8 km), and the CSV the export makes of them in kilometres.

#include "data/performance.h"
#include "testlog.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <vector>

namespace ExportFixture {

inline const QByteArray kHeader = "date,route,distance,distance unit,time,pace,effort,temperature,weight,heart rate,notes\r\n";
inline const QByteArray kHillLine = "2026-03-01,Hill loop,5,kilometres,0:30:00,10.0,Moderate,0,,,Day 1\r\n";
inline const QByteArray kParkLine =
    "2026-03-09,Park run,8,kilometres,1:15:03,6.4,Very Hard,-12,71,160,\"Hot, \"\"very\"\" hot\"\r\n";
/** What the export writes of the whole log. */
inline const QByteArray kCsv = kHeader + kHillLine + kParkLine;

inline Performance hillLoop()
{
    Performance p;
    p.date = Date{1, 3, 2026};
    p.routeNumber = 0;
    p.time = ElapsedTime{0, 30, 0};
    p.setNotesText(QStringLiteral("Day 1"));
    return p;
}

inline Performance parkRun()
{
    Performance p;
    p.date = Date{9, 3, 2026};
    p.routeNumber = 1;
    p.time = ElapsedTime{1, 15, 3};
    p.effort = 0;
    p.temperature = -12;
    p.weight = 71;
    p.heartRate = 160;
    p.setNotesText(QStringLiteral("Hot, \"very\" hot"));
    return p;
}

/** The records of `performances` as a log holds them. */
inline QByteArray encoded(const std::vector<Performance>& performances)
{
    return TestLog().addAll(performances).performancesBytes();
}

/** The two workouts, as a log holds them. */
inline QByteArray logBytes()
{
    return encoded({hillLoop(), parkRun()});
}

/** Writes the routes file `path`, the routes.dat of its folder: "Hill loop", 5 km, and "Park run", 8 km, both in kph. */
inline void writeRoutes(const QString& path)
{
    const QFileInfo routes(path);
    Q_ASSERT(routes.fileName() == QLatin1String("routes.dat"));
    TestLog log;
    log.addRoute({.name = QStringLiteral("Hill loop"), .distance = 5.0f}).addRoute({.name = QStringLiteral("Park run"), .distance = 8.0f});
    log.writeRoutes(routes.absolutePath());
}

} // namespace ExportFixture
