// The route-use search of a small log (what the routes window asks before a delete) against the
// floor of the same file: one read of its bytes, decoded to rows. The search used to allocate and
// zero a block of 4,096 records whatever the size of the file.

#include "benchfloor.h"
#include "data/performancesfile.h"
#include "loggenerator.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/** A log of `records` records, one per size for the whole run. */
QString smallLog(int records)
{
    static QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("small%1.log").arg(records));
    if (!QFile::exists(path)) {
        LogGenerator generator;
        generator.records = static_cast<std::uint32_t>(records);
        generator.writePerformances(path);
    }
    return path;
}

void BM_RouteUseSearchOfASmallLog(benchmark::State& state)
{
    const QString path = smallLog(static_cast<int>(state.range(0)));
    PerformancesFile file;
    file.open(path, RecordFile::OpenMode::OpenExisting);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.usesRoute(60000));
    BenchFloor::compare(state, path);
}

} // namespace

BENCHMARK(BM_RouteUseSearchOfASmallLog)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
