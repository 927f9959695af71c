// Start-up of the main window on a large log, up to a painted tree, beside the core's own read
// of every record of that log in the same run. The startup benchmark reports the ratio of the
// two as its "x_core_read" counter.

#include "app/korvaloframe.h"
#include "data/performancesfile.h"
#include "data/yearmonthindex.h"
#include "app/datetreeview.h"
#include "corereadbaseline.h"
#include "loggenerator.h"
#include "platform/programpaths.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr std::uint32_t kRecords = 1'000'000;
constexpr quint16 kRoutes = 50;

QTemporaryDir& workDirectory()
{
    static QTemporaryDir directory;
    return directory;
}

/** One generated log for the whole run, with one record in 50 deleted, and its routes. */
const QString& logPath()
{
    static const QString path = [] {
        const QString p = workDirectory().filePath(QStringLiteral("bench.log"));
        LogGenerator generator;
        generator.records = kRecords;
        generator.routes = kRoutes;
        generator.deletedEvery = 50;
        generator.writePerformances(p);
        generator.writeRoutes(workDirectory().path());
        return p;
    }();
    return path;
}

void startToShownTree()
{
    KorvaloFrame frame(logPath());
    QApplication::processEvents();
    frame.tree()->viewport()->repaint();
    benchmark::DoNotOptimize(frame.treeModel());
}

template <typename F>
double fastestSeconds(F&& run, int times)
{
    double best = 1e30;
    for (int i = 0; i < times; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_CoreReadOfLog(benchmark::State& state)
{
    logPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(readEveryLiveRecord(logPath()));
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_YearMonthIndexOfLog(benchmark::State& state)
{
    PerformancesFile file;
    file.open(logPath());
    for (auto _ : state) {
        const YearMonthIndex index = YearMonthIndex::of(file);
        benchmark::DoNotOptimize(index.years().size());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_StartupToShownTree(benchmark::State& state)
{
    logPath();
    const double coreRead = fastestSeconds([] { benchmark::DoNotOptimize(readEveryLiveRecord(logPath())); }, 5);
    double fastestStartup = 1e30;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        startToShownTree();
        fastestStartup = std::min(fastestStartup, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["x_core_read"] = fastestStartup / coreRead;
}

} // namespace

BENCHMARK(BM_CoreReadOfLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearMonthIndexOfLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToShownTree)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Profile, untitled log and routes stay in the run's own directory.
    ProgramPaths::setBasePath(workDirectory().filePath(QStringLiteral("korvalo")));
    qputenv("TMP", workDirectory().path().toLocal8Bit());
    QDir::setCurrent(workDirectory().path());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
