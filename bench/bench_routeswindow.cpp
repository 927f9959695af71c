// The routes window of a directory with 10,000 routes, offscreen: the time from asking for the
// window until every route is listed in order, beside the core's own read of routes.dat in the
// same run (every live record read, decoded and put in a route table, as loading the routes does).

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

#include <benchmark/benchmark.h>

namespace {

constexpr quint16 kRoutes = 10'000;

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

double g_coreSeconds = 0.0;

/** The baseline: routes.dat read and every live route put in a table of its own. */
void BM_CoreReadOfRoutesFile(benchmark::State& state)
{
    store();
    const QString path = QDir(directory().path()).filePath(QString::fromLatin1(RoutesFile::kFileName));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        RouteTable table;
        const RoutesFile file(path);
        file.forEachLive([&table](quint16 number, const RouteRecord& record) { table.add(Route::fromRecord(record, number)); });
        benchmark::DoNotOptimize(table.size());
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        g_coreSeconds = g_coreSeconds == 0.0 ? seconds : std::min(g_coreSeconds, seconds);
        state.counters["routes"] = static_cast<double>(table.size());
    }
}

/**
 * The window made and filled: title "Routes", every row listed in order. The counter "shown_ms"
 * adds showing it and the turn of the event loop that lays the rows out and paints them.
 */
void BM_RoutesWindowFill(benchmark::State& state)
{
    LogStore& log = store();
    NoOpener opener;
    double fillSeconds = 0;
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
        fillSeconds = fillSeconds == 0 ? filled : std::min(fillSeconds, filled);
        shownSeconds = shownSeconds == 0 ? shown : std::min(shownSeconds, shown);
        if (frame->model()->rowCount() != kRoutes)
            state.SkipWithError("not every route is listed");
        state.counters["rows"] = frame->model()->rowCount();
        delete frame.data();
    }
    state.counters["shown_ms"] = shownSeconds * 1e3;
    if (g_coreSeconds > 0) {
        state.counters["x_core"] = fillSeconds / g_coreSeconds;
        state.counters["shown_x_core"] = shownSeconds / g_coreSeconds;
    }
}

} // namespace

BENCHMARK(BM_CoreReadOfRoutesFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RoutesWindowFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
