#pragma once

#include "data/logcsv.h"

#include <cstdint>
#include <vector>

class LogStore;

/**
 * Stores checked import lines in the open log: the routes they name that do not exist are
 * created with the distance given, then the performances are appended in one write. Each new
 * route and performance is announced as a save announces it. An import is not part of the history.
 */
class CsvImport final {
public:
    /** What `store` stored. */
    struct Outcome {
        std::uint32_t performances = 0;
        std::uint32_t routesCreated = 0;
    };

    explicit CsvImport(LogStore& log) : m_log(log) {}

    Outcome store(const std::vector<LogCsv::ImportRow>& rows);

private:
    LogStore& m_log;
};
