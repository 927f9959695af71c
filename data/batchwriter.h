#pragma once

#include "data/importintent.h"
#include "data/logbatch.h"
#include "data/performance.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class PerformancesFile;
class RoutesFile;

/**
 * Writes a LogBatch to a log and a routes file so that, whenever the program is killed or the
 * power fails, the next open of the log finds all of the batch or none of it.
 */
class BatchWriter final {
public:
    /** Where a batch went. */
    struct Written {
        std::uint32_t firstIndex = 0;
        /** The number of the batch's first new route; the others follow it. */
        quint16 firstRoute = 0;
        /** The batch's performances with the numbers of their routes, as stored. */
        std::vector<Performance> performances;
    };

    /**
     * Stores `batch` in `log` and the routes file at `routesPath` (an absolute path, opened only
     * when the batch has new routes). Raises CError when anything fails, the routes file's last
     * number included, and then leaves both files as they were.
     */
    static Written write(PerformancesFile& log, const QString& routesPath, const LogBatch& batch);

    /**
     * Finishes or rolls back a batch that a crash cut short, as its intent record beside `log`
     * says; does nothing when there is none. A log open read-only is left alone, since what its
     * readers see is none of such a batch, except after a crash in the last step: that log is
     * refused with CError until it is opened where it can be written.
     */
    static void recover(PerformancesFile& log);

private:
    static Written placed(const LogBatch& batch, std::uint32_t firstIndex, std::uint32_t firstRoute);
    static void rollBack(PerformancesFile& log, RoutesFile* routes, const ImportIntent& intent);
    static void finish(PerformancesFile& log, RoutesFile* routes, const ImportIntent& intent);
    /** After a failure: puts both files back as they were, as far as it can; the intent record says the rest. */
    static void abandon(PerformancesFile& log, RoutesFile* routes, ImportIntent intent, const QString& intentPath);
};
