// The cost of reading a large log: every live record read and decoded, beside a plain sequential
// read of the same bytes in the same run.

#include "corereadbaseline.h"
#include "data/performancerecord.h"
#include "loggenerator.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kRecords = 1'000'000;
constexpr quint16 kRoutes = 50;

/** One generated log for the whole run, with one record in 50 deleted. */
const QString& logPath()
{
    static QTemporaryDir directory;
    static const QString path = [] {
        const QString p = directory.filePath(QStringLiteral("bench.log"));
        LogGenerator generator;
        generator.records = kRecords;
        generator.routes = kRoutes;
        generator.deletedEvery = 50;
        generator.writePerformances(p);
        return p;
    }();
    return path;
}

void BM_PlainSequentialRead(benchmark::State& state)
{
    const QByteArray path = logPath().toLocal8Bit();
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY);
        unsigned long long checksum = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
            for (ssize_t i = 0; i < n; i += PerformanceRecord::kSize)
                checksum += static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)]);
        }
        ::close(fd);
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * std::int64_t{kRecords} * PerformanceRecord::kSize);
}

void BM_ReadAndDecodeLiveRecords(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readEveryLiveRecord(logPath()));
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * std::int64_t{kRecords} * PerformanceRecord::kSize);
}

} // namespace

BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndDecodeLiveRecords)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
