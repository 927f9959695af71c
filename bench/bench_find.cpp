// The route-use search of a small log (what the routes window asks before a delete) against the
// honest floor: one positioned read of the same bytes into a buffer of their size. The search
// used to allocate and zero a block of 4,096 records whatever the size of the file.

#include "data/performancesfile.h"
#include "loggenerator.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

QString smallLog(QTemporaryDir& directory, int records)
{
    LogGenerator generator;
    generator.records = records;
    const QString path = directory.filePath(QStringLiteral("small.log"));
    generator.writePerformances(path);
    return path;
}

void BM_PlainReadOfASmallLog(benchmark::State& state)
{
    QTemporaryDir directory;
    const QString path = smallLog(directory, static_cast<int>(state.range(0)));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    for (auto _ : state) {
        std::vector<char> buffer(static_cast<std::size_t>(state.range(0)) * PerformanceRecord::kSize);
        benchmark::DoNotOptimize(::pread(fd, buffer.data(), buffer.size(), 0));
        benchmark::DoNotOptimize(buffer.data());
    }
    ::close(fd);
}

void BM_RouteUseSearchOfASmallLog(benchmark::State& state)
{
    QTemporaryDir directory;
    PerformancesFile file;
    file.open(smallLog(directory, static_cast<int>(state.range(0))), RecordFile::OpenMode::OpenExisting);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.usesRoute(60000));
}

} // namespace

BENCHMARK(BM_PlainReadOfASmallLog)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteUseSearchOfASmallLog)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
