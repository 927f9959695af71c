/*
 * Walks a log's live records with a callback that adds a few fields of each to a sum.
 */
#include "corereadbaseline.h"

#include "data/performancesfile.h"

unsigned long long readEveryLiveRecord(const QString& path)
{
    PerformancesFile file;
    file.open(path);
    // Stays 0 for a log without live records.
    unsigned long long checksum = 0;
    file.forEachLive(0, file.count(), [&checksum](std::uint32_t index, const Performance& p) {
        checksum += index + p.date.year + p.routeNumber + p.time.seconds + static_cast<unsigned char>(p.notes[0]);
        return true;
    });
    return checksum;
}
