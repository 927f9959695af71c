// The "All years" window of a generated log of a million performances, offscreen: the time until
// every row is listed beside the core's plain read-and-format of the same records, the longest
// the event loop is kept from running during the fill, the memory per listed row, and the time
// for a performance added while a million rows are listed.

#include "platform/widgets/windowopener.h"
#include "data/formats.h"
#include "data/logstore.h"
#include "data/units.h"
#include "loggenerator.h"
#include "performances/performancesframe.h"
#include "performances/performancesmodel.h"
#include "platform/programpaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

constexpr std::uint32_t kRecords = 1'000'000;
constexpr std::uint32_t kDeletedEvery = 50;
constexpr quint16 kRoutes = 50;
constexpr int kTickMs = 5;

class NoOpener final : public WindowOpener {
public:
    void openWindow(const WindowRequest&) override {}
};

/** One generated log, loaded once for the whole run. */
LogStore& store()
{
    static QTemporaryDir directory;
    static LogStore log;
    static const bool loaded = [] {
        qputenv("TMP", directory.path().toLocal8Bit());
        ProgramPaths::setBasePath(directory.filePath(QStringLiteral("korvalo")));
        LogGenerator generator;
        generator.records = kRecords;
        generator.routes = kRoutes;
        generator.deletedEvery = kDeletedEvery;
        generator.writeRoutes(directory.path());
        generator.writePerformances(directory.filePath(QStringLiteral("bench.log")));
        log.loadNamed(directory.filePath(QStringLiteral("bench.log")));
        return true;
    }();
    (void)loaded;
    return log;
}

NoOpener& opener()
{
    static NoOpener noOpener;
    return noOpener;
}

double residentBytes()
{
    long pages = 0;
    long resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double g_coreSeconds = 0.0;

/** Every record read, filtered by the node and formatted as a row shows it: the baseline. */
void BM_CoreReadAndFormat(benchmark::State& state)
{
    LogStore& log = store();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const DistanceUnit unit = readDistanceUnit();
        std::size_t characters = 0;
        std::uint32_t rows = 0;
        const auto file = log.performances();
        file->forEachLive(0, file->count(), [&](std::uint32_t, const Performance& p) {
            if (!DateKeys::matchesDateKey(DateKeys::kAllYears, p.date))
                return true;
            const std::optional<Route> route = log.findRouteByNumber(p.routeNumber);
            if (!route)
                return false;
            characters += Formats::timeText(p.time).size() + Formats::distanceText(*route).size()
                + Formats::paceText(*route, p.time, unit).size() + route->description.size();
            ++rows;
            return true;
        });
        benchmark::DoNotOptimize(characters);
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        g_coreSeconds = g_coreSeconds == 0.0 ? seconds : std::min(g_coreSeconds, seconds);
        state.counters["rows"] = rows;
    }
}

/** Opens the window and runs the event loop until every row is listed and laid out. */
struct Fill {
    QPointer<PerformancesFrame> frame;
    double seconds = 0;
    double longestGapMs = 0;
};

Fill fillWindow()
{
    Fill fill;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        fill.longestGapMs = std::max(fill.longestGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });

    QEventLoop loop;
    clock.start();
    fill.frame = new PerformancesFrame(store(), opener(), DateKeys::kAllYears);
    QObject::connect(fill.frame, &PerformancesFrame::loadFinished, &loop, &QEventLoop::quit);
    fill.frame->show();
    ticker.start();
    sinceTick.start();
    loop.exec();
    // The view lays the rows out on the next turn of the event loop.
    QCoreApplication::processEvents();
    fill.seconds = clock.nsecsElapsed() / 1e9;
    fill.longestGapMs = std::max(fill.longestGapMs, sinceTick.nsecsElapsed() / 1e6);
    ticker.stop();
    return fill;
}

void closeWindow(QPointer<PerformancesFrame> frame)
{
    frame->close();
    while (frame)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    malloc_trim(0);
}

void BM_PerformancesWindowFill(benchmark::State& state)
{
    store();
    double worstGapMs = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = residentBytes();
        Fill fill = fillWindow();
        malloc_trim(0);
        const double after = residentBytes();
        state.SetIterationTime(fill.seconds);
        worstGapMs = std::max(worstGapMs, fill.longestGapMs);

        const int rows = fill.frame->model()->rowCount();
        state.counters["rows"] = rows;
        state.counters["longest_stall_ms"] = worstGapMs;
        state.counters["resident_bytes_per_row"] = (after - before) / rows;
        state.counters["model_bytes_per_row"] = static_cast<double>(fill.frame->model()->rowBytes()) / rows;
        if (g_coreSeconds > 0)
            state.counters["x_core"] = fill.seconds / g_coreSeconds;
        closeWindow(fill.frame);
    }
}

/**
 * A performance saved while a million rows are listed, split into the save itself (the record is
 * on disk when it returns), the window's handling of the notification, and the turn of the event
 * loop in which the view shows the row. The iteration time is the window's part: handling and
 * showing.
 */
void BM_PerformanceAddedWhileListed(benchmark::State& state)
{
    LogStore& log = store();
    QElapsedTimer clock;
    qint64 notifiedNs = 0;
    qint64 handledNs = 0;
    // Slots run in the order they were connected: one before the window's own, one after it.
    const QMetaObject::Connection before =
        QObject::connect(&log, &LogStore::performanceAdded, [&] { notifiedNs = clock.nsecsElapsed(); });
    Fill fill = fillWindow();
    const QMetaObject::Connection after =
        QObject::connect(&log, &LogStore::performanceAdded, [&] { handledNs = clock.nsecsElapsed(); });

    double saveMs = 0;
    double handleMs = 0;
    double showMs = 0;
    std::uint32_t n = 0;
    const LogGenerator generator;
    for (auto _ : state) {
        Performance p = generator.performance(n++);
        p.status = 0;
        clock.start();
        log.savePerformance(p, -1);
        const qint64 savedNs = clock.nsecsElapsed();
        QCoreApplication::processEvents();
        const qint64 shownNs = clock.nsecsElapsed();
        state.SetIterationTime((handledNs - notifiedNs + shownNs - savedNs) / 1e9);
        saveMs = std::max(saveMs, (notifiedNs + savedNs - handledNs) / 1e6);
        handleMs = std::max(handleMs, (handledNs - notifiedNs) / 1e6);
        showMs = std::max(showMs, (shownNs - savedNs) / 1e6);
    }
    state.counters["rows"] = fill.frame->model()->rowCount();
    state.counters["save_ms_max"] = saveMs;
    state.counters["window_ms_max"] = handleMs;
    state.counters["show_ms_max"] = showMs;
    QObject::disconnect(before);
    QObject::disconnect(after);
    closeWindow(fill.frame);
}

} // namespace

BENCHMARK(BM_CoreReadAndFormat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PerformancesWindowFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PerformanceAddedWhileListed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
