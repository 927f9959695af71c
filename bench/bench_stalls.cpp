// How long the window's thread is kept from its event loop, at the most, while the heavy work of a
// log of a million workouts goes on: the date and the route summary of all years opened, the
// weight graph of a million points resized ten times, and three keys typed into the filter line of
// a million listed rows. A timer ticking every millisecond on the window's thread notes the longest
// gap between two of its ticks ("longest_stall_ms"); a frame lasts 16 ms. A figure, not a test:
// nothing here fails on a long stall.

#include "data/logstore.h"
#include "graphs/graphplot.h"
#include "graphs/weightgraph.h"
#include "loggenerator.h"
#include "performances/performancesfiltermodel.h"
#include "performances/performancesframe.h"
#include "platform/programpaths.h"
#include "shell/windowopener.h"
#include "shell/windowregistry.h"
#include "summaries/summaryframe.h"
#include "summaries/summaryregistration.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr std::uint32_t kRecords = 1'000'000;
constexpr quint16 kRoutes = 50;
/** How long the loop keeps running after a piece of work seems done, so that its paints count too. */
constexpr int kAfterMs = 60;

class NoOpener final : public WindowOpener {
public:
    void openWindow(const WindowRequest&) override {}
};

/**
 * Ticks every millisecond on the window's thread and keeps the longest time between two ticks:
 * the longest the event loop did not run while the probe was alive.
 */
class LoopGapProbe final {
public:
    LoopGapProbe()
    {
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(1);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_ticks.start();
    }

    double longestMs()
    {
        tick();
        return static_cast<double>(m_longestNs) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_lastNs);
        m_lastNs = now;
    }

    QTimer m_ticks;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

/** Runs the event loop until `done` holds, and then for `afterMs` more; returns the seconds until `done` held. */
double runLoopUntil(const std::function<bool()>& done, int afterMs = kAfterMs)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 doneNs = -1;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (doneNs < 0 && done())
            doneNs = clock.nsecsElapsed();
        if (doneNs >= 0 && clock.nsecsElapsed() - doneNs >= qint64{afterMs} * 1'000'000)
            loop.quit();
    });
    clock.start();
    check.start();
    loop.exec();
    return static_cast<double>(doneNs) / 1e9;
}

void runLoopFor(int ms)
{
    runLoopUntil([] { return true; }, ms);
}

void closeAndWait(QWidget* window)
{
    bool gone = false;
    QObject::connect(window, &QObject::destroyed, [&gone] { gone = true; });
    window->close();
    // A window closed outside the event loop goes at a turn of processEvents, not of a nested loop.
    while (!gone)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QTemporaryDir& workDirectory()
{
    static QTemporaryDir directory;
    return directory;
}

/** The generated log of a million workouts, in no date order, with its routes; loaded once. */
LogStore& store()
{
    static LogStore log;
    static const bool loaded = [] {
        // Profile, untitled log and routes stay in the run's own directory.
        ProgramPaths::setBasePath(workDirectory().filePath(QStringLiteral("korvalo")));
        qputenv("TMP", workDirectory().path().toLocal8Bit());
        QDir::setCurrent(workDirectory().path());
        LogGenerator generator;
        generator.records = kRecords;
        generator.routes = kRoutes;
        generator.deletedEvery = 50;
        generator.writeRoutes(workDirectory().path());
        const QString path = workDirectory().filePath(QStringLiteral("stalls.log"));
        generator.writePerformances(path);
        log.loadNamed(path);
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

/** Opens the summary of `key` of `kind` as the program does and waits until its table is listed and painted. */
struct OpenedSummary {
    QPointer<SummaryFrame> window;
    /** From the command until the table was listed. */
    double seconds = 0;
};

OpenedSummary openSummary(const WindowRegistry& registry, WindowRequest::Kind kind, const DateKey& key)
{
    const WindowContext context{.log = store(), .opener = opener(), .mainWindow = nullptr};
    OpenedSummary opened;
    QTimer::singleShot(0, [&] {
        opened.window = qobject_cast<SummaryFrame*>(registry.find(kind)->create(context, WindowRequest{.kind = kind, .key = key}));
    });
    opened.seconds = runLoopUntil([&opened] { return opened.window && !opened.window->isComputing(); });
    return opened;
}

/** Opens the summary of all years of `kind`: the longest stall from the command until its table is listed and painted. */
void summaryStall(benchmark::State& state, WindowRequest::Kind kind)
{
    WindowRegistry registry;
    registerSummaryWindows(registry);
    // The first window of a process pays for the toolkit's fonts and styles, which in the program
    // the main window has paid for already: a summary of one month is opened first, and not counted.
    closeAndWait(openSummary(registry, kind, DateKeys::monthKey(1990, 1)).window);
    double longest = 0;
    for (auto _ : state) {
        OpenedSummary opened;
        {
            LoopGapProbe probe;
            opened = openSummary(registry, kind, DateKeys::kAllYears);
            longest = std::max(longest, probe.longestMs());
        }
        state.SetIterationTime(opened.seconds);
        closeAndWait(opened.window);
    }
    state.counters["longest_stall_ms"] = longest;
}

void BM_DateSummaryStall(benchmark::State& state)
{
    summaryStall(state, WindowRequest::Kind::DateSummary);
}

void BM_RouteSummaryStall(benchmark::State& state)
{
    summaryStall(state, WindowRequest::Kind::RouteSummary);
}

/** The weight graph of all years, a million points, resized ten times as a drag of its corner does. */
void BM_GraphResizeStall(benchmark::State& state)
{
    const QSize start(1280, 800);
    WeightGraph graph(*store().performances(), DateKeys::kAllYears, opener());
    graph.resize(start);
    graph.show();
    // The first drawing of the squares is not part of the figure.
    runLoopFor(500);
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        LoopGapProbe probe;
        clock.start();
        for (int step = 1; step <= 10; ++step) {
            QTimer::singleShot(0, [&graph, start, step] { graph.resize(start + QSize(24 * step, 12 * step)); });
            runLoopFor(40);
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        longest = std::max(longest, probe.longestMs());
        graph.resize(start);
        runLoopFor(300);
    }
    state.counters["points"] = static_cast<double>(graph.plot()->points().size());
    state.counters["longest_stall_ms"] = longest;
}

void typeKey(QWidget* target, Qt::Key key, const QString& text)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

/** "out" typed into the filter line of all years, a key every 80 ms, until the rows that match are all shown. */
void BM_FilterTypingStall(benchmark::State& state)
{
    auto* frame = new PerformancesFrame(store(), opener(), DateKeys::kAllYears);
    frame->show();
    runLoopUntil([frame] { return !frame->isLoading(); }, 200);
    frame->showFilter();
    double longest = 0;
    for (auto _ : state) {
        frame->filterLine()->clear();
        runLoopUntil([frame] { return !frame->filterModel()->isSearching(); }, 200);
        QElapsedTimer clock;
        LoopGapProbe probe;
        clock.start();
        typeKey(frame->filterLine(), Qt::Key_O, QStringLiteral("o"));
        runLoopFor(80);
        typeKey(frame->filterLine(), Qt::Key_U, QStringLiteral("u"));
        runLoopFor(80);
        typeKey(frame->filterLine(), Qt::Key_T, QStringLiteral("t"));
        runLoopUntil([frame] { return frame->filterLine()->text() == QLatin1String("out") && !frame->filterModel()->isSearching(); });
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        longest = std::max(longest, probe.longestMs());
    }
    state.counters["rows"] = frame->view()->model()->rowCount();
    state.counters["longest_stall_ms"] = longest;
    closeAndWait(frame);
}

} // namespace

BENCHMARK(BM_DateSummaryStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RouteSummaryStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GraphResizeStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilterTypingStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
