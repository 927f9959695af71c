// The weight graph of "All years" on a generated log of a million performances, offscreen: its
// points, one repaint of the million squares (also beside the repaint of a thousand) and drawing a
// rectangle for each point, each beside the floor of the same log in the same run (x_floor), and
// the hit test of a double-click.

#include "benchfloor.h"
#include "data/graphpoints.h"
#include "data/performancesfile.h"
#include "graphs/graphpainter.h"
#include "graphs/graphplot.h"
#include "graphs/weightgraph.h"
#include "keptwidgets.h"
#include "loggenerator.h"
#include "platform/programpaths.h"
#include "shell/windowopener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const std::uint32_t kRecords = BenchFloor::scaled(1'000'000);
constexpr std::uint32_t kDeletedEvery = 50;
const QSize kGraphSize(1280, 800);

class NoOpener final : public WindowOpener {
public:
    void openWindow(const WindowRequest&) override {}
};

/** The generated log, written once for the whole run. */
const QString& logPath()
{
    static QTemporaryDir directory;
    static const QString path = [] {
        ProgramPaths::setBasePath(directory.filePath(QStringLiteral("korvalo")));
        LogGenerator generator;
        generator.records = kRecords;
        generator.deletedEvery = kDeletedEvery;
        const QString log = directory.filePath(QStringLiteral("bench.log"));
        generator.writePerformances(log);
        return log;
    }();
    return path;
}

void BM_WeightPoints(benchmark::State& state)
{
    const QString& path = logPath();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        PerformancesFile file;
        file.open(path);
        const GraphSeries points = GraphPoints::bodyPoints(file, DateKeys::kAllYears, GraphPoints::BodyValue::Weight);
        benchmark::DoNotOptimize(points.size());
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        state.counters["points"] = double(points.size());
    }
    BenchFloor::compare(state, path);
}

/**
 * The weight graph of all years, laid out at a desktop size, kept for the repaint and hit tests
 * until the end of the run, when the entry deletes it before the application goes.
 */
WeightGraph& graph()
{
    static NoOpener opener;
    static std::unique_ptr<PerformancesFile> file = [] {
        auto opened = std::make_unique<PerformancesFile>();
        opened->open(logPath());
        return opened;
    }();
    static WeightGraph& weightGraph = [] () -> WeightGraph& {
        WeightGraph& made = keepForTheRun(std::make_unique<WeightGraph>(*file, DateKeys::kAllYears, opener));
        made.resize(kGraphSize);
        made.show();
        QCoreApplication::processEvents();
        return made;
    }();
    return weightGraph;
}

double repaintSeconds(GraphPlot& plot, QImage& target)
{
    QElapsedTimer clock;
    clock.start();
    plot.render(&target);
    return clock.nsecsElapsed() / 1e9;
}

double g_smallRepaintSeconds = 0.0;

/** The same graph with the first thousand points: the cost of a repaint that is not about the count. */
void BM_RepaintThousandPoints(benchmark::State& state)
{
    GraphWindow small;
    GraphSeries points;
    for (std::size_t i = 0; i < 1000; ++i)
        points.add(graph().points().point(i));
    small.setPoints(std::move(points));
    small.resize(kGraphSize);
    small.show();
    QCoreApplication::processEvents();
    QImage target(small.plot()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const double seconds = repaintSeconds(*small.plot(), target);
        state.SetIterationTime(seconds);
        g_smallRepaintSeconds = g_smallRepaintSeconds == 0.0 ? seconds : std::min(g_smallRepaintSeconds, seconds);
    }
    BenchFloor::compare(state, logPath());
}

void BM_RepaintMillionPoints(benchmark::State& state)
{
    GraphPlot& plot = *graph().plot();
    QImage target(plot.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const double seconds = repaintSeconds(plot, target);
        state.SetIterationTime(seconds);
        state.counters["points"] = double(plot.points().size());
        if (g_smallRepaintSeconds > 0)
            state.counters["x_thousand_points"] = seconds / g_smallRepaintSeconds;
    }
    BenchFloor::compare(state, logPath());
}

/** For comparison: the squares alone drawn the plain way, one rectangle for each point. */
void BM_MillionRectanglesOneByOne(benchmark::State& state)
{
    GraphPlot& plot = *graph().plot();
    const GraphGeometry geometry = plot.geometryNow();
    QImage target(plot.size(), QImage::Format_ARGB32_Premultiplied);
    const int side = 2 * GraphPainter::kSquareHalf + 1;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QPainter painter(&target);
        for (std::size_t i = 0; i < plot.points().size(); ++i) {
            const QPointF centre(geometry.xAt(i), geometry.yAt(plot.points().value(i)));
            painter.fillRect(QRectF(centre.x() - GraphPainter::kSquareHalf, centre.y() - GraphPainter::kSquareHalf, side, side), Qt::blue);
        }
        painter.end();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    BenchFloor::compare(state, logPath());
}

/** Where a double-click lands: on a square in the middle of the graph. */
void BM_DoubleClickHitTest(benchmark::State& state)
{
    GraphPlot& plot = *graph().plot();
    const std::size_t middle = plot.points().size() / 2;
    const GraphGeometry geometry = plot.geometryNow();
    const QPointF centre(geometry.xAt(middle), geometry.yAt(plot.points().value(middle)));
    std::size_t hits = 0;
    for (auto _ : state) {
        const std::optional<std::size_t> hit = plot.pointAt(centre);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    if (hits != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("the hit test missed the square under the pointer");
    BenchFloor::compare(state, logPath());
}

} // namespace

BENCHMARK(BM_WeightPoints)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RepaintThousandPoints)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RepaintMillionPoints)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MillionRectanglesOneByOne)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DoubleClickHitTest)->Unit(benchmark::kMicrosecond);
