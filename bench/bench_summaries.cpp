// The date summary and the route summary of "All years" on a generated log of a million records,
// each beside the floor of that log in the same run (x_floor). The windows are measured too, from
// the command to the painted list.

#include "benchfloor.h"
#include "data/datesummarytable.h"
#include "data/logstore.h"
#include "data/routesummarytable.h"
#include "loggenerator.h"
#include "platform/programpaths.h"
#include "shell/windowopener.h"
#include "summaries/datesummary.h"
#include "summaries/routesummary.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

const std::uint32_t kRecords = BenchFloor::scaled(1'000'000);
constexpr quint16 kRoutes = 50;

class NoOpener final : public WindowOpener {
public:
    void openWindow(const WindowRequest&) override {}
};

QTemporaryDir& workDirectory()
{
    static QTemporaryDir directory;
    return directory;
}

QString logPath()
{
    return workDirectory().filePath(QStringLiteral("bench.log"));
}

/** One generated log for the whole run, one record in 50 deleted, with its routes. */
void writeLog()
{
    LogGenerator generator;
    generator.records = kRecords;
    generator.routes = kRoutes;
    generator.deletedEvery = 50;
    generator.writePerformances(logPath());
    generator.writeRoutes(workDirectory().path());
}

/** The log loaded once for the summaries. */
LogStore& store()
{
    static LogStore log;
    static const bool loaded = [] {
        log.loadNamed(logPath());
        return true;
    }();
    (void)loaded;
    return log;
}

double secondsOf(const std::function<void()>& run)
{
    QElapsedTimer clock;
    clock.start();
    run();
    return clock.nsecsElapsed() / 1e9;
}

/** Times `run` once per iteration, against the floor. */
void measure(benchmark::State& state, const std::function<void()>& run)
{
    for (auto _ : state)
        state.SetIterationTime(secondsOf(run));
    state.SetItemsProcessed(state.iterations() * kRecords);
    BenchFloor::compare(state, logPath());
}

void BM_DateSummaryOfAllYears(benchmark::State& state)
{
    LogStore& log = store();
    measure(state, [&log] {
        const DateSummaryTable table = DateSummaryTable::build(*log.performances(), log.routes(), DateKeys::kAllYears);
        benchmark::DoNotOptimize(table.rows().size());
    });
}

void BM_RouteSummaryOfAllYears(benchmark::State& state)
{
    LogStore& log = store();
    measure(state, [&log] {
        const RouteSummaryTable table = RouteSummaryTable::build(*log.performances(), log.routes(), DateKeys::kAllYears);
        benchmark::DoNotOptimize(table.rows().size());
    });
}

/** The window as a command opens it: the window, its table built, shown with its list painted. */
template <typename Window>
void showAndClose(Window* window)
{
    while (window->isComputing())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    window->view()->viewport()->repaint();
    delete window;
}

void BM_DateSummaryWindowOfAllYears(benchmark::State& state)
{
    LogStore& log = store();
    NoOpener opener;
    measure(state, [&] { showAndClose(new DateSummary(log, opener, DateKeys::kAllYears)); });
}

void BM_RouteSummaryWindowOfAllYears(benchmark::State& state)
{
    LogStore& log = store();
    NoOpener opener;
    measure(state, [&] { showAndClose(new RouteSummary(log, opener, DateKeys::kAllYears)); });
}

} // namespace

BENCHMARK(BM_DateSummaryOfAllYears)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RouteSummaryOfAllYears)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DateSummaryWindowOfAllYears)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RouteSummaryWindowOfAllYears)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Profile, untitled log and routes stay in the run's own directory.
    ProgramPaths::setBasePath(workDirectory().filePath(QStringLiteral("korvalo")));
    qputenv("TMP", workDirectory().path().toLocal8Bit());
    writeLog();

    return BenchFloor::run(argc, argv);
}
