#pragma once

#include "data/activityimport.h"
#include "data/performance.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class LogStore;

/** What the preview says after an import: the counts, and the new best times with their rank lines. */
namespace ActivityImportReport {

/** A performance the import stored, at its index in the log. */
struct Stored {
    std::uint32_t index = 0;
    Performance performance;
};

/** A stored performance that is now its route's fastest. */
struct Best {
    QString route;
    int seconds = 0;
    QString rankLine;
};

/**
 * The performances of `stored` that have their route's best time in the whole log, in their
 * order; of several with the same best time on a route, the first.
 */
std::vector<Best> newBests(const LogStore& log, const std::vector<Stored>& stored);
/** "12 performances imported, 3 new routes; 2 best times: River loop 0:41:12, Hill 0:22:05". */
QString summary(const ActivityImport::Outcome& outcome, const std::vector<Best>& bests);
/** The rank line of each best, one a line. */
QStringList rankLines(const std::vector<Best>& bests);

} // namespace ActivityImportReport
