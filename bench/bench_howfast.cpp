// The figures of the README's "How fast": on generated logs of 100,000 and 1,000,000 workouts,
// the start of the program up to a painted date tree, listing all years in the performances
// window, and the date and route summaries of all years, each from the command to a painted
// window. Every figure is also given against the floor of the same log in the same run
// ("x_floor"): the log read in one call and decoded to compact rows, the least any of them can cost.

#include "app/datetreeview.h"
#include "app/korvaloframe.h"
#include "benchfloor.h"
#include "loggenerator.h"
#include "performances/performancesframe.h"
#include "platform/programpaths.h"
#include "summaries/datesummary.h"
#include "summaries/routesummary.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

constexpr quint16 kRoutes = 50;
const std::uint32_t kSizes[] = {BenchFloor::scaled(100'000), BenchFloor::scaled(1'000'000)};

QTemporaryDir& workDirectory()
{
    static QTemporaryDir directory;
    return directory;
}

/** A log of `workouts` live records in a directory of its own, with its routes; written once. */
QString logOf(std::uint32_t workouts)
{
    static std::map<std::uint32_t, QString> paths;
    auto [found, added] = paths.try_emplace(workouts);
    if (added) {
        const QString directory = workDirectory().filePath(QString::number(workouts));
        QDir().mkpath(directory);
        LogGenerator generator;
        generator.records = workouts;
        generator.routes = kRoutes;
        generator.writeRoutes(directory);
        found->second = directory + QStringLiteral("/workouts.log");
        generator.writePerformances(found->second);
    }
    return found->second;
}

/**
 * The main window kept on a log for the list and the summaries. It holds the log exclusively,
 * so it is made only once the start-up figures of that log have been taken.
 */
std::map<std::uint32_t, std::unique_ptr<KorvaloFrame>>& keptFrames()
{
    static std::map<std::uint32_t, std::unique_ptr<KorvaloFrame>> frames;
    return frames;
}

KorvaloFrame& frameOn(std::uint32_t workouts)
{
    std::unique_ptr<KorvaloFrame>& frame = keptFrames()[workouts];
    if (!frame)
        frame = std::make_unique<KorvaloFrame>(logOf(workouts));
    return *frame;
}

template <typename Window>
Window* topLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget))
            return window;
    }
    return nullptr;
}

template <typename Window>
void closeAndWait(Window* window)
{
    QPointer<Window> guard(window);
    window->close();
    while (guard)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

/** Runs `once` per iteration, timed by `once` itself, against the floor of the log. */
void measure(benchmark::State& state, const std::function<double()>& once)
{
    const auto workouts = static_cast<std::uint32_t>(state.range(0));
    double fastest = 1e30;
    for (auto _ : state) {
        const double seconds = once();
        state.SetIterationTime(seconds);
        fastest = std::min(fastest, seconds);
    }
    state.counters["workouts"] = workouts;
    state.counters["fastest_ms"] = fastest * 1e3;
    BenchFloor::compare(state, logOf(workouts));
}

void BM_StartToPaintedTree(benchmark::State& state)
{
    const QString path = logOf(static_cast<std::uint32_t>(state.range(0)));
    measure(state, [&path] {
        QElapsedTimer clock;
        clock.start();
        double seconds = 0;
        {
            KorvaloFrame frame(path);
            QApplication::processEvents();
            frame.tree()->viewport()->repaint();
            seconds = clock.nsecsElapsed() / 1e9;
        }
        return seconds;
    });
}

void BM_ListAllYears(benchmark::State& state)
{
    KorvaloFrame& frame = frameOn(static_cast<std::uint32_t>(state.range(0)));
    measure(state, [&frame] {
        QElapsedTimer clock;
        clock.start();
        frame.openPerformancesForKey(DateKeys::kAllYears);
        PerformancesFrame* window = topLevel<PerformancesFrame>();
        if (window->isLoading()) {
            QEventLoop loop;
            QObject::connect(window, &PerformancesFrame::loadFinished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QCoreApplication::processEvents();
        window->view()->viewport()->repaint();
        const double seconds = clock.nsecsElapsed() / 1e9;
        closeAndWait(window);
        return seconds;
    });
}

template <typename Window>
void summarise(benchmark::State& state, WindowRequest::Kind kind)
{
    KorvaloFrame& frame = frameOn(static_cast<std::uint32_t>(state.range(0)));
    measure(state, [&frame, kind] {
        QElapsedTimer clock;
        clock.start();
        frame.openWindow(WindowRequest{.kind = kind, .key = DateKeys::kAllYears});
        Window* window = topLevel<Window>();
        while (window->isComputing())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        window->view()->viewport()->repaint();
        const double seconds = clock.nsecsElapsed() / 1e9;
        closeAndWait(window);
        return seconds;
    });
}

void BM_DateSummaryOfAllYears(benchmark::State& state)
{
    summarise<DateSummary>(state, WindowRequest::Kind::DateSummary);
}

void BM_RouteSummaryOfAllYears(benchmark::State& state)
{
    summarise<RouteSummary>(state, WindowRequest::Kind::RouteSummary);
}

void registerAll()
{
    // By log size; the start-up figures of a log come before its kept main window holds it.
    for (const std::uint32_t workouts : kSizes) {
        const auto add = [workouts](const char* name, void (*run)(benchmark::State&), int iterations) {
            benchmark::RegisterBenchmark(name, run)->Arg(workouts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations);
        };
        add("StartToPaintedTree", BM_StartToPaintedTree, 5);
        add("ListAllYears", BM_ListAllYears, 3);
        add("DateSummaryOfAllYears", BM_DateSummaryOfAllYears, 5);
        add("RouteSummaryOfAllYears", BM_RouteSummaryOfAllYears, 5);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Profile, untitled log and routes stay in the run's own directory.
    ProgramPaths::setBasePath(workDirectory().filePath(QStringLiteral("korvalo")));
    qputenv("TMP", workDirectory().path().toLocal8Bit());
    QDir::setCurrent(workDirectory().path());

    registerAll();
    const int status = BenchFloor::run(argc, argv);
    // The windows go while the application is still there.
    keptFrames().clear();
    return status;
}
