// The route times on a log of a million records: what building them adds to the pass that opens
// the log (beside the same pass building the year and month index alone, and the floor of the log
// in the same run, x_floor), and what the rank line costs once a record has been written.

#include "benchfloor.h"
#include "data/performancesfile.h"
#include "data/rankline.h"
#include "data/routetimes.h"
#include "data/yearmonthindex.h"
#include "loggenerator.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>

namespace {

const std::uint32_t kRecords = BenchFloor::scaled(1'000'000);

QTemporaryDir& workDirectory()
{
    static QTemporaryDir directory;
    return directory;
}

/** One generated log per route count, with one record in 50 deleted. */
const QString& logPath(quint16 routes)
{
    static std::map<quint16, QString> paths;
    auto [found, inserted] = paths.try_emplace(routes);
    if (inserted) {
        found->second = workDirectory().filePath(QStringLiteral("bench%1.log").arg(routes));
        LogGenerator generator;
        generator.records = kRecords;
        generator.routes = routes;
        generator.deletedEvery = 50;
        generator.writePerformances(found->second);
    }
    return found->second;
}

/** The pass that opened the log before: the year and month index alone. */
void BM_OpenPassYearMonths(benchmark::State& state)
{
    PerformancesFile file;
    file.open(logPath(static_cast<quint16>(state.range(0))));
    for (auto _ : state) {
        YearMonthIndex::Builder months;
        file.forEachLive(0, file.count(), [&](std::uint32_t, const Performance& p) {
            months.add(p.date);
            return true;
        });
        benchmark::DoNotOptimize(months.finish().years().size());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    BenchFloor::compare(state, logPath(static_cast<quint16>(state.range(0))));
}

/** The pass as the log store runs it now: both indexes from one read. */
void BM_OpenPassYearMonthsAndRouteTimes(benchmark::State& state)
{
    PerformancesFile file;
    file.open(logPath(static_cast<quint16>(state.range(0))));
    for (auto _ : state) {
        YearMonthIndex::Builder months;
        RouteTimes::Builder times(file.count());
        file.forEachLive(0, file.count(), [&](std::uint32_t index, const Performance& p) {
            months.add(p.date);
            times.add(index, p);
            return true;
        });
        benchmark::DoNotOptimize(months.finish().years().size());
        RouteTimes built = times.finish();
        benchmark::DoNotOptimize(built.isRouteBest(0));
        // The worker's sort runs beside the user's first look at the log; it is timed below.
        state.PauseTiming();
        built.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    BenchFloor::compare(state, logPath(static_cast<quint16>(state.range(0))));
}

/** Both passes interleaved, fastest of each, so that a busy machine slows both alike. */
void BM_OpenPassRatio(benchmark::State& state)
{
    PerformancesFile file;
    file.open(logPath(50));
    const auto passWithout = [&file] {
        YearMonthIndex::Builder months;
        file.forEachLive(0, file.count(), [&](std::uint32_t, const Performance& p) {
            months.add(p.date);
            return true;
        });
        benchmark::DoNotOptimize(months.finish().years().size());
    };
    double fastestWithout = 1e30;
    double fastestWith = 1e30;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        passWithout();
        fastestWithout = std::min(fastestWithout, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        start = std::chrono::steady_clock::now();
        YearMonthIndex::Builder months;
        RouteTimes::Builder times(file.count());
        file.forEachLive(0, file.count(), [&](std::uint32_t index, const Performance& p) {
            months.add(p.date);
            times.add(index, p);
            return true;
        });
        benchmark::DoNotOptimize(months.finish().years().size());
        RouteTimes built = times.finish();
        fastestWith = std::min(fastestWith, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        built.clear();
    }
    state.counters["x_without_route_times"] = fastestWith / fastestWithout;
    BenchFloor::compare(state, logPath(50));
}

/** The worker's part: sorting each route's times out of the slots the pass filled. */
void BM_SortOnWorker(benchmark::State& state)
{
    PerformancesFile file;
    file.open(logPath(static_cast<quint16>(state.range(0))));
    for (auto _ : state) {
        RouteTimes times = RouteTimes::of(file);
        benchmark::DoNotOptimize(times.timedCount(0));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    BenchFloor::compare(state, logPath(static_cast<quint16>(state.range(0))));
}

/** After a record is written: the index takes it and the rank line is made. */
void BM_RankLineAfterWrite(benchmark::State& state)
{
    PerformancesFile file;
    file.open(logPath(static_cast<quint16>(state.range(0))));
    RouteTimes times = RouteTimes::of(file);
    Performance p = file.read(0);
    std::uint32_t turn = 0;
    for (auto _ : state) {
        p.time = ElapsedTime{0, static_cast<quint8>(1 + turn % 59), static_cast<quint8>(turn * 7 % 60)};
        ++turn;
        times.store(0, p);
        const RouteTimes::Standing standing = *times.standingOf(0);
        benchmark::DoNotOptimize(RankLine::text(standing, QStringLiteral("Route 0"), file.read(standing.fastestOther->index).date));
    }
    state.SetItemsProcessed(state.iterations());
    BenchFloor::compare(state, logPath(static_cast<quint16>(state.range(0))));
}

} // namespace

BENCHMARK(BM_OpenPassYearMonths)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPassYearMonthsAndRouteTimes)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPassRatio)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortOnWorker)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankLineAfterWrite)->Arg(50)->Arg(1)->Unit(benchmark::kMicrosecond);
