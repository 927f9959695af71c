#pragma once

#include "data/logcsv.h"
#include "data/units.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class LogStore;

/**
 * Stores checked import lines in the open log as one change: the routes they name that do not
 * exist are created with the distance given, and the performances are added, all or none of
 * them (LogStore::importBatch). Each new route and performance is announced as a save announces
 * it. An import is one step of the history, which an undo takes back whole.
 */
class CsvImport final {
public:
    /** What `store` stored. */
    struct Outcome {
        std::uint32_t performances = 0;
        std::uint32_t routesCreated = 0;
    };
    /** What `importFile` did: the lines it stored, or the line that made it store nothing. */
    struct FileOutcome {
        Outcome stored;
        std::optional<LogCsv::ImportError> error;
    };
    /** Told the bytes read so far and the file's size now and then; returns false to stop. */
    using Progress = std::function<bool(qint64 read, qint64 total)>;

    explicit CsvImport(LogStore& log) : m_log(log) {}

    Outcome store(const std::vector<LogCsv::ImportRow>& rows);
    /**
     * Reads the file at `path` whole, checks every line and stores them all. A bad line, or
     * `progress` stopping the reading, stores nothing and says why; a file that cannot be read to
     * its end, or a store that fails, raises CError and stores nothing either.
     */
    FileOutcome importFile(const QString& path, DistanceUnit distanceUnit, const Progress& progress = {});

private:
    LogStore& m_log;
};
