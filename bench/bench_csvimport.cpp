// Importing 100,000 lines of comma-separated values beside appending the same records to the
// log in one write: the parse and the checks are what the import adds. The floor is that of the
// log the lines were exported from (x_floor).

#include "benchfloor.h"
#include "data/csvimport.h"
#include "data/logcsv.h"
#include "data/logstore.h"
#include "loggenerator.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

const std::uint32_t kLines = BenchFloor::scaled(100'000);

// The directory is created on the first call and removed with its contents when the static is
// destroyed at program exit, so no run has to clean up after itself.
QTemporaryDir& workDirectory()
{
    static QTemporaryDir directory;
    return directory;
}

/** The log the lines come from, its export and its records. */
struct Source {
    QByteArray csv;
    std::vector<Performance> records;
};

// Names the file that source() writes, so it can be read only after source() has run.
QString sourceLog()
{
    return workDirectory().filePath(QStringLiteral("source/source.log"));
}

// Built once, on the first call: a generated log is loaded, exported to CSV in memory, and its
// live records are collected, so the append and the import work on the same data.
const Source& source()
{
    static const Source made = [] {
        const QString directory = workDirectory().filePath(QStringLiteral("source"));
        QDir().mkpath(directory);
        LogGenerator generator;
        generator.records = kLines;
        generator.writePerformances(directory + QStringLiteral("/source.log"));
        generator.writeRoutes(directory);
        // Restored once the store is closed, so that preparing the source leaves the working
        // directory as it was.
        const QString start = QDir::currentPath();
        LogStore store;
        store.loadNamed(directory + QStringLiteral("/source.log"));
        Source s;
        // The buffer writes straight into s.csv and keeps a pointer to it, so s has to be declared
        // first.
        QBuffer out(&s.csv);
        out.open(QIODevice::WriteOnly);
        LogCsv::write(out, *store.performances(), store.routes(), DistanceUnit::Kilometres);
        store.performances()->forEachLive(0, kLines, [&s](std::uint32_t, const Performance& p) {
            s.records.push_back(p);
            return true;
        });
        store.closeDiscardingUntitled();
        QDir::setCurrent(start);
        return s;
    }();
    return made;
}

/** A fresh, empty log in a directory of its own with the same routes. */
QString freshLog(int run)
{
    // Clearing the directory matters because the run numbers start again at 0 whenever the
    // benchmark function is entered again.
    const QString directory = workDirectory().filePath(QStringLiteral("run%1").arg(run));
    QDir(directory).removeRecursively();
    QDir().mkpath(directory);
    LogGenerator().writeRoutes(directory);
    return directory + QStringLiteral("/target.log");
}

// Making the directory and opening the file stay outside the clock. source() must already be
// built, or its generation would be timed here.
double appendSeconds(int run)
{
    PerformancesFile file;
    file.open(freshLog(run));
    const auto start = std::chrono::steady_clock::now();
    file.appendMany(source().records);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/** The whole import, and its parse alone. */
std::pair<double, double> importSeconds(int run)
{
    // Loading the empty log is not timed. Both durations share one start, so the parse time is
    // part of the whole.
    LogStore store;
    store.loadNamed(freshLog(run));
    const auto start = std::chrono::steady_clock::now();
    const LogCsv::ParsedImport parsed = LogCsv::parse(source().csv, store.routes(), DistanceUnit::Kilometres);
    const auto parsedAt = std::chrono::steady_clock::now();
    CsvImport(store).store(parsed.rows);
    const auto end = std::chrono::steady_clock::now();
    store.closeDiscardingUntitled();
    return {std::chrono::duration<double>(end - start).count(), std::chrono::duration<double>(parsedAt - start).count()};
}

void BM_ImportAgainstAppend(benchmark::State& state)
{
    // Builds the data before any clock starts.
    source();
    const QString start = QDir::currentPath();
    double fastestAppend = 1e30;
    double fastestImport = 1e30;
    double fastestParse = 1e30;
    int run = 0;
    for (auto _ : state) {
        // Two run numbers go to each iteration: the first appends in run0 and imports in run1, the
        // ninth uses run16 and run17.
        fastestAppend = std::min(fastestAppend, appendSeconds(run++));
        const auto [whole, parse] = importSeconds(run++);
        fastestImport = std::min(fastestImport, whole);
        fastestParse = std::min(fastestParse, parse);
    }
    QDir::setCurrent(start);
    state.counters["append_ms"] = fastestAppend * 1e3;
    state.counters["import_ms"] = fastestImport * 1e3;
    state.counters["parse_ms"] = fastestParse * 1e3;
    // With a fastest append of 20 ms and a fastest import of 60 ms this gives 3.
    state.counters["x_append"] = fastestImport / fastestAppend;
    state.counters["import_x_floor"] = fastestImport / BenchFloor::compare(state, sourceLog());
}

} // namespace

// Without manual time, the library's own time per iteration includes preparing both logs; the
// counters hold the separate figures.
BENCHMARK(BM_ImportAgainstAppend)->Iterations(9)->Unit(benchmark::kMillisecond);
