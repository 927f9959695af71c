#include "benchfloor.h"

#include "data/routesfile.h"
#include "floorlog.h"
#include "floorreporter.h"
#include "floorroutes.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace BenchFloor {

namespace {

constexpr int kFloorReads = 7;

/** One floor read of `path`: FloorRoutes for a routes file, FloorLog for a log; both readers kept for the run. */
double readSeconds(const QString& path)
{
    static FloorLog log;
    static FloorRoutes routes;
    const bool ofRoutes = QFileInfo(path).fileName() == QLatin1String(RoutesFile::kFileName);
    QElapsedTimer clock;
    clock.start();
    if (ofRoutes) {
        routes.read(path);
        benchmark::DoNotOptimize(routes.rows().data());
    } else {
        log.read(path);
        benchmark::DoNotOptimize(log.rows().data());
    }
    return clock.nsecsElapsed() / 1e9;
}

double floorSeconds(const QString& path)
{
    readSeconds(path); // the file's pages and the rows' memory at hand, as for a reader that reads again
    std::vector<double> seconds;
    for (int i = 0; i < kFloorReads; ++i)
        seconds.push_back(readSeconds(path));
    std::nth_element(seconds.begin(), seconds.begin() + kFloorReads / 2, seconds.end());
    return seconds[kFloorReads / 2];
}

} // namespace

double compare(benchmark::State& state, const QString& path)
{
    const double seconds = floorSeconds(path);
    state.counters[FloorReporter::kFloorCounter] = seconds * 1e3;
    return seconds;
}

std::uint32_t scaled(std::uint32_t records)
{
    const double scale = qEnvironmentVariableIsSet("KORVALO_BENCH_SCALE") ? qgetenv("KORVALO_BENCH_SCALE").toDouble() : 1.0;
    return static_cast<std::uint32_t>(std::llround(records * (scale > 0 ? scale : 1.0)));
}

int run(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchFloor
