// Start-up of the main window on a large log, up to a painted tree, and the year and month index
// that start-up builds, each beside the floor of that log in the same run (x_floor).

#include "app/korvaloframe.h"
#include "data/performancesfile.h"
#include "data/yearmonthindex.h"
#include "app/datetreeview.h"
#include "benchfloor.h"
#include "loggenerator.h"
#include "platform/programpaths.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


namespace {

const std::uint32_t kRecords = BenchFloor::scaled(1'000'000);
constexpr quint16 kRoutes = 50;

QTemporaryDir& workDirectory()
{
    static QTemporaryDir directory;
    return directory;
}

/** One generated log for the whole run, with one record in 50 deleted, and its routes. */
const QString& logPath()
{
    static const QString path = [] {
        const QString p = workDirectory().filePath(QStringLiteral("bench.log"));
        LogGenerator generator;
        generator.records = kRecords;
        generator.routes = kRoutes;
        generator.deletedEvery = 50;
        generator.writePerformances(p);
        generator.writeRoutes(workDirectory().path());
        return p;
    }();
    return path;
}

void startToShownTree()
{
    KorvaloFrame frame(logPath());
    QApplication::processEvents();
    frame.tree()->viewport()->repaint();
    benchmark::DoNotOptimize(frame.treeModel());
}

void BM_YearMonthIndexOfLog(benchmark::State& state)
{
    PerformancesFile file;
    file.open(logPath());
    for (auto _ : state) {
        const YearMonthIndex index = YearMonthIndex::of(file);
        benchmark::DoNotOptimize(index.years().size());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    BenchFloor::compare(state, logPath());
}

void BM_StartupToShownTree(benchmark::State& state)
{
    logPath();
    for (auto _ : state)
        startToShownTree();
    state.SetItemsProcessed(state.iterations() * kRecords);
    BenchFloor::compare(state, logPath());
}

} // namespace

BENCHMARK(BM_YearMonthIndexOfLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToShownTree)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Profile, untitled log and routes stay in the run's own directory.
    ProgramPaths::setBasePath(workDirectory().filePath(QStringLiteral("korvalo")));
    qputenv("TMP", workDirectory().path().toLocal8Bit());
    QDir::setCurrent(workDirectory().path());

    return BenchFloor::run(argc, argv);
}
