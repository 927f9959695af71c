// The CSV export of a generated log of a million workouts, as `korvalo --export-csv LOG FILE` runs
// it and as the window's Export CSV... runs it, beside a plain formatter of the same fields (the
// floor's rows formatted with std::to_chars into one buffer, PlainCsv) in the same run: "x_plain"
// is the export's time over the plain formatter's, and x_floor, as everywhere, over the floor. The
// CSV is written on tmpfs, where the sync that ends every export costs nothing, so what is
// measured is the work, not the disk.

#include "benchfloor.h"
#include "data/logexport.h"
#include "data/performancesfile.h"
#include "data/routesfile.h"
#include "data/routetable.h"
#include "floorlog.h"
#include "floorroutes.h"
#include "loggenerator.h"
#include "tmpfsdirectory.h"
#include "plaincsv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const std::uint32_t kRecords = BenchFloor::scaled(1'000'000);
constexpr quint16 kRoutes = 50;
constexpr DistanceUnit kUnit = DistanceUnit::Kilometres;

QTemporaryDir& directory()
{
    static QTemporaryDir dir;
    return dir;
}

QString target()
{
    return tmpfsDirectory().filePath(QStringLiteral("export.csv"));
}

/** One generated log with its routes (every pace unit but min/km), one record in 50 deleted; written once. */
const QString& logPath()
{
    static const QString path = [] {
        LogGenerator generator;
        generator.records = kRecords;
        generator.routes = kRoutes;
        generator.deletedEvery = 50;
        generator.writeRoutes(directory().path());
        const QString log = directory().filePath(QStringLiteral("bench.log"));
        generator.writePerformances(log);
        return log;
    }();
    return path;
}

QString routesPath()
{
    return directory().filePath(QString::fromLatin1(RoutesFile::kFileName));
}

double secondsOf(const std::function<void()>& run)
{
    QElapsedTimer clock;
    clock.start();
    run();
    return clock.nsecsElapsed() / 1e9;
}

/** The plain formatter's work: the floor's read of the log and its routes, and the lines formatted. */
struct Plain {
    FloorLog log;
    FloorRoutes routes;
    PlainCsv csv;

    std::string_view run()
    {
        log.read(logPath());
        routes.read(routesPath());
        return csv.format(log, routes, kUnit);
    }
};

/** The median of the plain formatter's time, taken now, as the floor is. */
double plainSeconds()
{
    Plain plain;
    benchmark::DoNotOptimize(plain.run().data());
    std::vector<double> runs;
    for (int i = 0; i < 7; ++i)
        runs.push_back(secondsOf([&plain] { benchmark::DoNotOptimize(plain.run().data()); }));
    std::nth_element(runs.begin(), runs.begin() + 3, runs.end());
    return runs[3];
}

void BM_PlainFormatter(benchmark::State& state)
{
    logPath();
    Plain plain;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const double seconds = secondsOf([&] { bytes = plain.run().size(); });
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    BenchFloor::compare(state, logPath());
}

/** Times `run` per iteration, checks that it wrote what the plain formatter writes, and reports both ratios. */
void measureExport(benchmark::State& state, const std::function<void()>& run)
{
    double total = 0;
    for (auto _ : state) {
        const double seconds = secondsOf(run);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Plain plain;
    QFile written(target());
    if (!written.open(QIODevice::ReadOnly) || written.readAll() != QByteArrayView(plain.run()))
        state.SkipWithError("the export did not write the plain formatter's bytes");
    state.SetBytesProcessed(state.iterations() * written.size());
    state.counters["x_plain"] = total / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations())) / plainSeconds();
    BenchFloor::compare(state, logPath());
}

/** `korvalo --export-csv LOG FILE`: the log opened read-only and checked, its routes read, the CSV written. */
void BM_ExportCommand(benchmark::State& state)
{
    const QString& log = logPath();
    measureExport(state, [&log] { LogExport::exportLog(log, target(), kUnit); });
}

/** Export CSV... of the window's "All years": the open log and its route table, the CSV written. */
void BM_ExportOfTheWindow(benchmark::State& state)
{
    PerformancesFile file;
    file.open(logPath(), RecordFile::OpenMode::OpenExisting, RecordFile::Access::ReadOnly);
    RouteTable routes;
    RoutesFile(routesPath()).forEachLive([&routes](quint16 number, const RouteRecord& record) { routes.add(Route::fromRecord(record, number)); });
    measureExport(state, [&] { LogExport::writeFile(target(), file, routes, kUnit); });
}

} // namespace

BENCHMARK(BM_PlainFormatter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_ExportCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportOfTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
