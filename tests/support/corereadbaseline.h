#pragma once

#include <QString>

/**
 * The core's own read of a log, the baseline the benchmarks measure windows against: every live
 * record read and decoded. Returns a checksum so that the work cannot be optimised away.
 */
unsigned long long readEveryLiveRecord(const QString& path);
