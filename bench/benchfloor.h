#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <cstdint>

/**
 * How every benchmark here is measured against the one floor, FloorLog::read of the same file in
 * the same run: a benchmark names its file with compare(), which puts the floor's time beside
 * its own ("floor_ms"), and the reporter of run() prints the benchmark's time over it ("x_floor").
 */
namespace BenchFloor {

/**
 * Reports this benchmark's time against the floor of `path`: the median of several floor reads
 * (FloorLog, or FloorRoutes for a routes.dat) taken now, so that on a machine other work shares
 * the floor is measured at the same moment as the figure beside it. Returns it in seconds.
 */
double compare(benchmark::State& state, const QString& path);

/**
 * `records` as a benchmark's log holds them, times KORVALO_BENCH_SCALE when that is set, so that
 * a run with the scale 2 shows whether each figure grows with the work.
 */
std::uint32_t scaled(std::uint32_t records);

/** Runs the benchmarks that the arguments select, with the floor's ratios; returns main's status. */
int run(int argc, char** argv);

} // namespace BenchFloor
