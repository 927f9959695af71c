/*
 * Builds small logs in memory, with values picked so that a wrong sort, filter or average shows.
 * Where a log has both, its routes go in before the performances, which name a route by its
 * position in the addRoute calls, counted from 0 with deleted routes included. Inserting or moving
 * a route therefore changes what the route constants and the remainders used as route numbers
 * mean. Every call makes a new TestLog, so tests share no state through these functions.
 */
#include "fixturelogs.h"

namespace {

// Performances and routes take their deleted mark from different classes, so neither constant
// should stand in for the other. Deleted is this one value and not just any nonzero status:
// graphLog() has a live record of status 2.
constexpr quint8 kDeleted = PerformanceRecord::kDeleted;
constexpr quint8 kDeletedRoute = RouteLayout::kDeleted;

void addSummaryRoutes(TestLog& log)
{
    // Compared byte by byte, the live names run Bay, Hill, Zed, bay, Öresund; ignoring case would
    // bring the two bays together. "Gone" still takes number 3, which makes Zed 4.
    log.addRoute({.name = QStringLiteral("Hill"), .distance = 5.2f, .rating = 'A', .description = QStringLiteral("Up the hill and back")});
    log.addRoute({.name = QStringLiteral("Bay"), .distance = 10.0f, .rating = 'A', .description = QStringLiteral("Round the bay")});
    log.addRoute({.name = QStringLiteral("bay"), .distance = 3.0f, .rating = 'A', .description = QStringLiteral("Little bay")});
    log.addRoute({.name = QStringLiteral("Gone"), .distance = 4.0f, .rating = 'A', .description = QStringLiteral("Deleted"), .status = kDeletedRoute});
    log.addRoute({.name = QStringLiteral("Zed"), .distance = 2.5f, .rating = 'A', .description = QStringLiteral("Never timed")});
    // A name above every ASCII name, byte by byte, in UTF-8.
    log.addRoute({.name = QString::fromUtf8("\xc3\x96resund"), .distance = 7.5f, .rating = 'A', .description = QStringLiteral("Over the bridge")});
}

} // namespace

namespace FixtureLogs {

TestLog logWithTail()
{
    TestLog log;
    for (int n = 0; n < 5; ++n) {
        // The temperature is below zero and the heart rate above 127, so reading either byte with
        // the wrong signedness changes its value.
        log.add({.date = {static_cast<quint8>(n + 1), 3, 1997},
                 .route = static_cast<quint16>(n),
                 .time = {1, 2, 3},
                 .notes = QStringLiteral("Run %1").arg(n),
                 .effort = 3,
                 .temperature = -10,
                 .weight = 72,
                 .heartRate = 151});
    }
    // Index 1 is the second record, "Run 1". The tail is shorter than a record, so a reader that
    // rounds the count up would see six.
    return log.markDeleted({1}).withTail(QByteArray(50, '\xAB'));
}

TestLog routesWithThirdDeleted()
{
    TestLog log;
    for (int n = 0; n < 5; ++n) {
        // The deleted route keeps its place, which leaves 0, 1, 3 and 4 live. quint8{0} gives both
        // arms of the choice one type; a plain 0 would make the result an int.
        log.addRoute({.name = QStringLiteral("Route %1").arg(n),
                      .distance = static_cast<float>(n + 1),
                      .rating = 'B',
                      .description = QStringLiteral("Loop %1").arg(n),
                      .paceUnits = static_cast<quint8>(n % 3),
                      .status = n == 2 ? kDeletedRoute : quint8{0}});
    }
    return log;
}

TestLog hillLakeRiverRoutes()
{
    TestLog log;
    log.addRoute({.name = QStringLiteral("Hill"), .distance = 5.0f, .rating = 'A', .description = QStringLiteral("Up the hill and back")});
    log.addRoute({.name = QStringLiteral("Lake"), .distance = 10.0f, .rating = 'B', .description = QStringLiteral("Round the lake"), .paceUnits = 1});
    // 3.1 has no exact float value, unlike the other distances here, so it shows whether a
    // distance is rounded when written as text.
    log.addRoute({.name = QStringLiteral("River"), .distance = 3.1f, .rating = 'C', .description = QStringLiteral("Along the river"), .paceUnits = 2});
    log.addRoute({.name = QStringLiteral("Old"), .distance = 4.0f, .rating = 'D', .description = QStringLiteral("Gone"), .status = kDeletedRoute});
    return log;
}

TestLog importTargetLog()
{
    TestLog log;
    log.addRoute({.name = QStringLiteral("Hill loop"), .distance = 5.0f}).addRoute({.name = QStringLiteral("Park run"), .distance = 8.0f});
    // Days 1, 3 and 5 fall on Park run, days 2 and 4 on Hill loop. Index 3, deleted below, is day
    // 4, so Hill loop is left with day 2 alone.
    for (int day = 1; day <= 5; ++day)
        log.add({.date = Date{static_cast<quint8>(day), 3, 2026}, .route = static_cast<quint16>(day % 2), .time = ElapsedTime{0, 30, 0}});
    return log.markDeleted({3});
}

TestLog performancesWindowLog()
{
    // These numbers must follow the order of the routes in hillLakeRiverRoutes().
    constexpr quint16 kHill = 0;
    constexpr quint16 kLake = 1;
    constexpr quint16 kRiver = 2;
    TestLog log = hillLakeRiverRoutes();
    log.add({.date = {2, 11, 1997}, .route = kLake, .time = {0, 52, 0}});
    log.add({.date = {15, 3, 1998}, .route = kHill, .time = {0, 52, 0}});
    log.add({.date = {20, 3, 1998}, .route = kHill, .time = {0, 45, 10}});
    // The shortest time on Hill, so a best time that ignores the status gives 0:40:00 in place of
    // 0:45:10.
    log.add({.date = {18, 3, 1998}, .route = kHill, .time = {0, 40, 0}, .status = kDeleted});
    // A two-digit hour: a time compared as text would sort it before the next one.
    log.add({.date = {2, 4, 1998}, .route = kRiver, .time = {10, 0, 0}});
    log.add({.date = {1, 3, 1998}, .route = kLake, .time = {9, 5, 0}});
    log.add({.date = {31, 12, 1997}, .route = kRiver, .time = {0, 25, 30}});
    log.add({.date = {10, 1, 1999}, .route = kHill, .time = {1, 2, 3}});
    return log;
}

TestLog unsortedLog()
{
    // One time for all, so that only the dates can order the records: the live ones by date are
    // indexes 2, 1, 0, 3. The deleted one is the earliest, and counting it would move the start of
    // the log from 1996 to 1995.
    constexpr ElapsedTime kForty{0, 40, 0};
    TestLog log;
    log.add({.date = {12, 3, 1997}, .time = kForty, .notes = QStringLiteral("March run")});
    log.add({.date = {5, 1, 1997}, .time = kForty, .notes = QStringLiteral("New year")});
    log.add({.date = {20, 5, 1996}, .time = kForty, .notes = QStringLiteral("First")});
    log.add({.date = {30, 3, 1997}, .time = kForty, .notes = QStringLiteral("Same month")});
    log.add({.date = {1, 7, 1995}, .time = kForty, .notes = QStringLiteral("Deleted"), .status = kDeleted});
    return log;
}

TestLog graphLog()
{
    constexpr quint16 kHill = 0;
    constexpr quint16 kLake = 1;
    TestLog log;
    log.addRoute({.name = QStringLiteral("Hill"), .distance = 5.0f, .rating = 'A'});
    log.addRoute({.name = QStringLiteral("Lake"), .distance = 10.0f, .rating = 'A'});
    log.add({.date = {5, 3, 1998}, .route = kHill, .time = {0, 45, 10}, .weight = 72, .heartRate = 150});
    // The zero weight, time and heart rate are spread over different records, so a graph that
    // leaves out a zero in one quantity still has the record's other values to show.
    log.add({.date = {10, 1, 1997}, .route = kLake, .time = {0, 52, 0}, .weight = 0, .heartRate = 72});
    log.add({.date = {7, 4, 1998}, .route = kHill, .time = {0, 0, 0}, .weight = 71, .heartRate = 0});
    // Counting this record would lower the smallest nonzero weight from 71 to 70.
    log.add({.date = {12, 3, 1998}, .route = kHill, .time = {0, 40, 0}, .weight = 70, .heartRate = 140, .status = kDeleted});
    // Stored after a later date.
    log.add({.date = {1, 2, 1998}, .route = kHill, .time = {0, 47, 0}, .weight = 73, .heartRate = 148});
    // The same day as the first.
    log.add({.date = {5, 3, 1998}, .route = kHill, .time = {1, 2, 3}, .weight = 72, .heartRate = 155});
    // 255 is the largest value a byte holds, so a signed read would turn it into -1.
    log.add({.date = {31, 12, 1999}, .route = kLake, .time = {10, 0, 0}, .weight = 255, .heartRate = 255});
    // Status 2, which is live.
    log.add({.date = {20, 3, 1998}, .route = kHill, .time = {0, 44, 0}, .weight = 74, .heartRate = 0, .status = 2});
    return log;
}

// Weeks here are counted from the first of the month, (day - 1) / 7 + 1, not by weekday: day 7
// gives 1, day 8 gives 2 and day 29 gives 5.
TestLog summaryLog()
{
    constexpr quint16 kHill = 0;
    constexpr quint16 kBay = 1;
    constexpr quint16 kLittleBay = 2;
    constexpr quint16 kGone = 3;
    constexpr quint16 kZed = 4;
    constexpr quint16 kOresund = 5;
    // Must stay above the last number given out by addSummaryRoutes(), now 5.
    constexpr quint16 kNoSuchRoute = 9;
    TestLog log;
    addSummaryRoutes(log);
    // Years stored out of order.
    log.add({.date = {7, 3, 1998}, .route = kHill, .time = {0, 30, 0}});     // the last day of week 1
    log.add({.date = {8, 3, 1998}, .route = kHill, .time = {0, 25, 0}});     // the first day of week 2
    // Hill's timed runs this month average 0:27:30; dividing by three with this one would give
    // 0:18:20.
    log.add({.date = {28, 3, 1998}, .route = kHill, .time = {0, 0, 0}});     // untimed; the last day of week 4
    log.add({.date = {29, 5, 1998}, .route = kBay, .time = {0, 50, 0}});     // the first day of week 5
    log.add({.date = {31, 5, 1998}, .route = kLittleBay, .time = {0, 15, 0}}); // week 5
    log.add({.date = {16, 3, 1998}, .route = kGone, .time = {0, 40, 0}});    // a deleted route: a week 3 row with nothing counted
    log.add({.date = {12, 6, 1998}, .route = kHill, .time = {0, 33, 0}, .status = kDeleted}); // never counted: no June row
    // These three Bay runs take 1200, 1201 and 1201 s. The exact mean is 1200.67, so cutting off
    // the fraction and rounding it give different seconds.
    log.add({.date = {3, 1, 1997}, .route = kBay, .time = {0, 20, 0}});
    log.add({.date = {10, 1, 1997}, .route = kBay, .time = {0, 20, 1}});
    log.add({.date = {20, 1, 1997}, .route = kBay, .time = {0, 20, 1}});     // 3602 s / 3 = 1200 s
    log.add({.date = {5, 11, 1997}, .route = kZed, .time = {0, 0, 0}});      // Zed's only performance is untimed
    log.add({.date = {1, 5, 1997}, .route = kNoSuchRoute, .time = {0, 30, 0}}); // a May row with nothing counted
    log.add({.date = {24, 12, 1996}, .route = kHill, .time = {1, 2, 3}});
    log.add({.date = {14, 2, 1999}, .route = kOresund, .time = {0, 45, 0}});
    return log;
}

} // namespace FixtureLogs
