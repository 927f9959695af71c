#include "benchfloor.h"

#include "data/routesfile.h"
#include "floorlog.h"
#include "floorreporter.h"
#include "floorroutes.h"

#include <QFileInfo>

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <map>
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

} // namespace

double floorSeconds(const QString& path)
{
    static std::map<QString, double> measured;
    auto [found, added] = measured.try_emplace(path);
    if (added) {
        readSeconds(path); // the readers' memory mapped in, as a reader kept for the next read has it
        std::vector<double> seconds;
        for (int i = 0; i < kFloorReads; ++i)
            seconds.push_back(readSeconds(path));
        std::nth_element(seconds.begin(), seconds.begin() + kFloorReads / 2, seconds.end());
        found->second = seconds[kFloorReads / 2];
    }
    return found->second;
}

void compare(benchmark::State& state, const QString& path)
{
    state.counters[FloorReporter::kFloorCounter] = floorSeconds(path) * 1e3;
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
