// The cost of storing one performance: the append and its fdatasync as savePerformance does it,
// beside the same append left to the page cache, and an edit in place; each beside the floor of
// the log it wrote, as it is at the end of the benchmark (x_floor).

#include "benchfloor.h"
#include "data/logstore.h"
#include "loggenerator.h"
#include "platform/recordfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/** The log of one benchmark, in its own temporary directory. */
QString freshLog(QTemporaryDir& directory)
{
    return directory.filePath(QStringLiteral("bench.log"));
}

void BM_SavePerformance(benchmark::State& state)
{
    QTemporaryDir directory;
    const QString start = QDir::currentPath();
    LogStore store;
    store.loadNamed(freshLog(directory));
    const Performance performance = LogGenerator().performance(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.savePerformance(performance, -1));
    state.SetItemsProcessed(state.iterations());
    BenchFloor::compare(state, freshLog(directory));
    store.closeDiscardingUntitled();
    QDir::setCurrent(start);
}

void BM_EditPerformanceInPlace(benchmark::State& state)
{
    QTemporaryDir directory;
    const QString start = QDir::currentPath();
    LogGenerator generator;
    generator.records = 1000;
    generator.writePerformances(freshLog(directory));
    LogStore store;
    store.loadNamed(freshLog(directory));
    const Performance performance = generator.performance(3);
    qint64 index = 0;
    for (auto _ : state) {
        store.savePerformance(performance, index);
        index = (index + 1) % generator.records;
    }
    state.SetItemsProcessed(state.iterations());
    BenchFloor::compare(state, freshLog(directory));
    store.closeDiscardingUntitled();
    QDir::setCurrent(start);
}

void BM_AppendWithoutSync(benchmark::State& state)
{
    QTemporaryDir directory;
    RecordFile file(PerformanceRecord::kSize);
    file.open(freshLog(directory), RecordFile::OpenMode::CreateOrReplace);
    char record[PerformanceRecord::kSize];
    LogGenerator().performance(7).encode(record);
    std::uint32_t index = 0;
    for (auto _ : state)
        file.write(index++, record, RecordFile::Sync::Later);
    state.SetItemsProcessed(state.iterations());
    BenchFloor::compare(state, freshLog(directory));
}

} // namespace

BENCHMARK(BM_SavePerformance)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditPerformanceInPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendWithoutSync)->Unit(benchmark::kMicrosecond);
