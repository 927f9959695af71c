#pragma once

// The small logs that several tests read, each built by TestLog when a test starts. Every record
// is listed in fixturelogs.cpp with what it is there for.

#include "testlog.h"

namespace FixtureLogs {

/**
 * Five performances of 15 Mar 1997 onwards, day n + 1 on route n, "Run n", the second deleted,
 * and an incomplete sixth record: 50 bytes of 0xAB. No routes.
 */
TestLog logWithTail();

/** Five routes "Route n", n + 1 long, "Loop n", pace units n % 3, the third deleted. No performances. */
TestLog routesWithThirdDeleted();

/** Routes Hill (0, 5, A, kph), Lake (1, 10, B, mph), River (2, 3.1, C, min/mile) and a deleted 3 named Old. No performances. */
TestLog hillLakeRiverRoutes();

/**
 * Five performances of 1 to 5 Mar 2026, 0:30:00, day n on route n % 2, the fourth deleted, over
 * routes Hill loop (0, 5) and Park run (1, 8): the log a test's child imports into.
 */
TestLog importTargetLog();

/** Eight performances of Nov 1997 to Jan 1999 over the routes of hillLakeRiverRoutes(), one deleted. */
TestLog performancesWindowLog();

/** Five performances stored out of date order, 1995 to 1997, the last one deleted. No routes. */
TestLog unsortedLog();

/** Eight performances with weights and heart rates over routes Hill (0, 5) and Lake (1, 10). */
TestLog graphLog();

/** Fourteen performances of 1996 to 1999 over six routes, for the date and route summaries. */
TestLog summaryLog();

} // namespace FixtureLogs
