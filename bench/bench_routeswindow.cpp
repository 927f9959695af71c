// The routes window of a directory with 10,000 routes, offscreen: the time from asking for the
// window until every route is listed in order, and the core's load of the routes into a route
// table, each beside the floor of routes.dat in the same run (x_floor): the file mapped in one call
// and every live route decoded to a compact row, as the floor of a log does.

#include "benchfloor.h"
#include "data/logstore.h"
#include "data/routesfile.h"
#include "data/routetable.h"
#include "loggenerator.h"
#include "platform/programpaths.h"
#include "routes/routesframe.h"
#include "routes/routesmodel.h"
#include "shell/windowopener.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

const auto kRoutes = static_cast<quint16>(BenchFloor::scaled(10'000));

class NoOpener final : public WindowOpener {
public:
    void openWindow(const WindowRequest&) override {}
};

QTemporaryDir& directory()
{
    static QTemporaryDir dir;
    return dir;
}

/** A log with no performances in a directory of 10,000 routes, loaded once for the whole run. */
LogStore& store()
{
    static LogStore log;
    static const bool loaded = [] {
        qputenv("TMP", directory().path().toLocal8Bit());
        ProgramPaths::setBasePath(directory().filePath(QStringLiteral("korvalo")));
        LogGenerator generator;
        generator.routes = kRoutes;
        generator.writeRoutes(directory().path());
        log.loadNamed(directory().filePath(QStringLiteral("bench.log")));
        return true;
    }();
    (void)loaded;
    return log;
}

QString routesPath()
{
    return QDir(directory().path()).filePath(QString::fromLatin1(RoutesFile::kFileName));
}

/** routes.dat read and every live route put in a table of its own, as loading the routes does. */
void BM_CoreLoadOfRoutes(benchmark::State& state)
{
    store();
    const QString path = routesPath();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        RouteTable table;
        const RoutesFile file(path);
        file.forEachLive([&table](quint16 number, const RouteRecord& record) { table.add(Route::fromRecord(record, number)); });
        benchmark::DoNotOptimize(table.size());
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        state.counters["routes"] = static_cast<double>(table.size());
    }
    BenchFloor::compare(state, path);
}

/**
 * The window made and filled: title "Routes", every row listed in order. The counter "shown_ms"
 * adds showing it and the turn of the event loop that lays the rows out and paints them, and
 * "shown_x_floor" is that over the floor.
 */
void BM_RoutesWindowFill(benchmark::State& state)
{
    LogStore& log = store();
    NoOpener opener;
    double shownSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QPointer<RoutesFrame> frame = new RoutesFrame(log, opener);
        const double filled = clock.nsecsElapsed() / 1e9;
        frame->show();
        QCoreApplication::processEvents();
        const double shown = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(filled);
        shownSeconds += shown;
        if (frame->model()->rowCount() != kRoutes)
            state.SkipWithError("not every route is listed");
        state.counters["rows"] = frame->model()->rowCount();
        delete frame.data();
    }
    const double shownMs = shownSeconds * 1e3 / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["shown_ms"] = shownMs;
    const double floor = BenchFloor::compare(state, routesPath());
    state.counters["shown_x_floor"] = shownMs / 1e3 / floor;
}

} // namespace

BENCHMARK(BM_CoreLoadOfRoutes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RoutesWindowFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
