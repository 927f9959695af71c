// The cost of reading a large log: every live record read and decoded by the program's own
// reader, as every view of the log reads it, beside the floor (the same file mapped in one call
// and decoded to compact rows) in the same run; the floor itself; and why the floor maps the file
// rather than reading it with one pread into a buffer of its size: that copies 118 MB through
// memory before the decoding reads them again, and is slower than the program's own reader.

#include "benchfloor.h"
#include "data/performancesfile.h"
#include "floorlog.h"
#include "loggenerator.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

const std::uint32_t kRecords = BenchFloor::scaled(1'000'000);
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

void BM_Floor(benchmark::State& state)
{
    const QString& path = logPath();
    FloorLog log;
    for (auto _ : state) {
        log.read(path);
        benchmark::DoNotOptimize(log.rows().data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    BenchFloor::compare(state, logPath());
}

/** The program's reader: a block of records at a time, each decoded to a Performance. */
void BM_ProgramReadOfEveryLiveRecord(benchmark::State& state)
{
    const QString& path = logPath();
    for (auto _ : state) {
        PerformancesFile file;
        file.open(path);
        unsigned long long checksum = 0;
        file.forEachLive(0, file.count(), [&checksum](std::uint32_t index, const Performance& p) {
            checksum += index + p.date.year + p.routeNumber + p.time.seconds + static_cast<unsigned char>(p.notes[0]);
            return true;
        });
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    BenchFloor::compare(state, logPath());
}

/** The whole file in one pread into a buffer kept from one read to the next, then the floor's decoding. */
void BM_OnePreadIntoOneBuffer(benchmark::State& state)
{
    const int fd = ::open(QFile::encodeName(logPath()).constData(), O_RDONLY | O_CLOEXEC);
    const auto size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    FloorLog log;
    for (auto _ : state) {
        if (::pread(fd, buffer.get(), size, 0) != static_cast<ssize_t>(size))
            state.SkipWithError("the log was not read whole");
        log.decode(buffer.get(), size);
        benchmark::DoNotOptimize(log.rows().data());
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations() * kRecords);
    BenchFloor::compare(state, logPath());
}

} // namespace

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramReadOfEveryLiveRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePreadIntoOneBuffer)->Unit(benchmark::kMillisecond);
