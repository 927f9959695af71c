// The "All years" window of a generated log of a million performances, offscreen, over a log
// kept in date order (as a training log grows) and over one in no order at all: the time until
// every row is listed and until the first screenful shows; the longest the event loop is kept from
// running during the fill and during a re-sort of the listed rows; the memory per listed row; the
// time for a performance added while a million rows are listed; and a keystroke in the filter line
// over a million listed rows, beside what a QSortFilterProxyModel costs for the same keystroke.
// Every figure stands beside the floor of the same log in the same run (x_floor).

#include "benchfloor.h"
#include "data/logstore.h"
#include "loggenerator.h"
#include "performances/performancesfiltermodel.h"
#include "performances/performancesframe.h"
#include "performances/performancesmodel.h"
#include "platform/programpaths.h"
#include "shell/windowopener.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

const std::uint32_t kRecords = BenchFloor::scaled(1'000'000);
constexpr std::uint32_t kDeletedEvery = 50;
constexpr quint16 kRoutes = 50;
constexpr int kTickMs = 5;

class NoOpener final : public WindowOpener {
public:
    void openWindow(const WindowRequest&) override {}
};

enum LogKind { InDateOrder = 0, InNoOrder = 1 };

struct BenchLog {
    QString path;
    LogStore store;
};

/** The generated logs, written and loaded once for the whole run. */
BenchLog& benchLog(int kind)
{
    static QTemporaryDir directory;
    static BenchLog logs[2];
    static const bool loaded = [] {
        qputenv("TMP", directory.path().toLocal8Bit());
        ProgramPaths::setBasePath(directory.filePath(QStringLiteral("korvalo")));
        for (int k : {InDateOrder, InNoOrder}) {
            const QString folder = directory.filePath(QString::number(k));
            QDir().mkpath(folder);
            LogGenerator generator;
            generator.records = kRecords;
            generator.routes = kRoutes;
            generator.deletedEvery = kDeletedEvery;
            generator.inDateOrder = k == InDateOrder;
            generator.writeRoutes(folder);
            logs[k].path = QDir(folder).filePath(QStringLiteral("bench.log"));
            generator.writePerformances(logs[k].path);
            logs[k].store.loadNamed(logs[k].path);
        }
        return true;
    }();
    (void)loaded;
    return logs[kind];
}

LogStore& store()
{
    return benchLog(InNoOrder).store;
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

/** Measures the longest time between two turns of the event loop while it runs. */
class StallWatch final {
public:
    StallWatch()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(kTickMs);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { note(); });
        m_ticker.start();
        m_sinceTick.start();
    }
    double longestMs()
    {
        note();
        return m_longestMs;
    }

private:
    void note()
    {
        m_longestMs = std::max(m_longestMs, m_sinceTick.nsecsElapsed() / 1e6);
        m_sinceTick.restart();
    }
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    double m_longestMs = 0;
};

/** Notes when the list first paints with rows in it. */
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(PerformancesFrame* frame, const QElapsedTimer& clock) : m_frame(frame), m_clock(clock)
    {
        frame->view()->viewport()->installEventFilter(this);
    }
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (m_ms < 0 && event->type() == QEvent::Paint && m_frame->model()->rowCount() > 0)
            m_ms = m_clock.nsecsElapsed() / 1e6;
        return false;
    }

private:
    PerformancesFrame* m_frame;
    const QElapsedTimer& m_clock;
    double m_ms = -1;
};

/** Opens the window and runs the event loop until every row is listed and laid out. */
struct Fill {
    QPointer<PerformancesFrame> frame;
    double seconds = 0;
    double firstScreenMs = 0;
    double longestGapMs = 0;
};

Fill fillWindow(LogStore& log = store())
{
    Fill fill;
    QElapsedTimer clock;
    QEventLoop loop;
    clock.start();
    fill.frame = new PerformancesFrame(log, opener(), DateKeys::kAllYears);
    FirstPaintWatch firstPaint(fill.frame, clock);
    QObject::connect(fill.frame, &PerformancesFrame::loadFinished, &loop, &QEventLoop::quit);
    fill.frame->show();
    // The stalls counted are those of the fill, from the first turn of the event loop on.
    StallWatch stalls;
    loop.exec();
    // The view lays the rows out on the next turn of the event loop.
    QCoreApplication::processEvents();
    fill.seconds = clock.nsecsElapsed() / 1e9;
    fill.firstScreenMs = firstPaint.ms();
    fill.longestGapMs = stalls.longestMs();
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
    const int kind = static_cast<int>(state.range(0));
    LogStore& log = benchLog(kind).store;
    double worstGapMs = 0;
    double worstFirstMs = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = residentBytes();
        Fill fill = fillWindow(log);
        malloc_trim(0);
        const double after = residentBytes();
        state.SetIterationTime(fill.seconds);
        worstGapMs = std::max(worstGapMs, fill.longestGapMs);
        worstFirstMs = std::max(worstFirstMs, fill.firstScreenMs);

        const int rows = fill.frame->model()->rowCount();
        state.counters["rows"] = rows;
        state.counters["first_screen_ms"] = worstFirstMs;
        state.counters["longest_stall_ms"] = worstGapMs;
        state.counters["resident_bytes_per_row"] = (after - before) / rows;
        state.counters["model_bytes_per_row"] = static_cast<double>(fill.frame->model()->rowBytes()) / rows;
        closeWindow(fill.frame);
    }
    const double floor = BenchFloor::compare(state, benchLog(kind).path);
    state.counters["first_screen_x_floor"] = worstFirstMs / 1e3 / floor;
}

/**
 * A listed million rows re-sorted by a click on a heading, by time, by route and back to date:
 * the time from the click until the view has laid the new order out, and the longest stall.
 */
void BM_ResortListed(benchmark::State& state)
{
    Fill fill = fillWindow();
    QHeaderView* header = fill.frame->view()->horizontalHeader();
    const int columns[] = {PerformancesModel::TimeColumn, PerformancesModel::DescriptionColumn, PerformancesModel::DateColumn};
    double worstGapMs = 0;
    double worstMs = 0;
    int turn = 0;
    for (auto _ : state) {
        StallWatch stalls;
        QElapsedTimer clock;
        clock.start();
        emit header->sectionClicked(columns[turn++ % 3]);
        while (fill.frame->isSorting())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        worstMs = std::max(worstMs, seconds * 1000);
        worstGapMs = std::max(worstGapMs, stalls.longestMs());
    }
    state.counters["rows"] = fill.frame->model()->rowCount();
    state.counters["sort_ms_max"] = worstMs;
    state.counters["longest_stall_ms"] = worstGapMs;
    BenchFloor::compare(state, benchLog(InNoOrder).path);
    closeWindow(fill.frame);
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
    BenchFloor::compare(state, benchLog(InNoOrder).path);
    closeWindow(fill.frame);
}

/** The records of the first rows the view shows. */
std::vector<std::uint32_t> topRecords(const PerformancesFrame* frame, int rows)
{
    std::vector<std::uint32_t> records;
    const QAbstractItemModel* shown = frame->view()->model();
    for (int r = 0; r < std::min(rows, shown->rowCount()); ++r)
        records.push_back(shown == frame->filterModel() ? frame->filterModel()->rowAt(r).index : frame->model()->rowAt(r).index);
    return records;
}

/** Notes the first paint at which the view's top rows are those it ends with. */
class FinalScreenWatch final : public QObject {
public:
    FinalScreenWatch(PerformancesFrame* frame, const QElapsedTimer& clock, std::vector<std::uint32_t> expected)
        : m_frame(frame), m_clock(clock), m_expected(std::move(expected))
    {
        frame->view()->viewport()->installEventFilter(this);
    }
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (m_ms < 0 && event->type() == QEvent::Paint && topRecords(m_frame, static_cast<int>(m_expected.size())) == m_expected)
            m_ms = m_clock.nsecsElapsed() / 1e6;
        return false;
    }

private:
    PerformancesFrame* m_frame;
    const QElapsedTimer& m_clock;
    std::vector<std::uint32_t> m_expected;
    double m_ms = -1;
};

/**
 * A keystroke in the filter line over a million listed rows: each iteration types a text that
 * route names match ("route 4"), one that notes match ("Workout 99", "out 5"), and one that
 * nothing matches, in turn. Measured: the time until the view paints its final first screenful,
 * until every record's notes are read and the rows shown, and the longest stall of the event
 * loop; the slowest keystroke over the floor is "whole_max_x_floor".
 */
void BM_FilterKeystroke(benchmark::State& state)
{
    Fill fill = fillWindow();
    PerformancesFrame* frame = fill.frame;
    frame->showFilter();
    const QString texts[] = {QStringLiteral("route 4"), QStringLiteral("Workout 99"), QStringLiteral("xyz"), QStringLiteral("out 5")};
    constexpr int kScreen = 20;
    const auto settle = [frame] {
        while (frame->filterModel()->isSearching())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
    };
    // Each text once, for the first screenful it ends with.
    std::vector<std::vector<std::uint32_t>> finalScreens;
    for (const QString& text : texts) {
        frame->filterLine()->setText(text);
        settle();
        finalScreens.push_back(topRecords(frame, kScreen));
        frame->filterLine()->setText(QStringLiteral("a"));
        settle();
    }
    double worstGapMs = 0;
    double worstFirstMs = 0;
    double worstWholeMs = 0;
    int turn = 0;
    qint64 shown = 0;
    for (auto _ : state) {
        const int which = turn++ % 4;
        frame->filterLine()->setText(QStringLiteral("a"));
        settle();
        QElapsedTimer clock;
        StallWatch stalls;
        FinalScreenWatch screen(frame, clock, finalScreens[static_cast<std::size_t>(which)]);
        clock.start();
        frame->filterLine()->setText(texts[which]);
        settle();
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        worstWholeMs = std::max(worstWholeMs, seconds * 1000);
        worstFirstMs = std::max(worstFirstMs, screen.ms() < 0 ? seconds * 1000 : screen.ms());
        worstGapMs = std::max(worstGapMs, stalls.longestMs());
        shown += frame->filterModel()->rowCount();
    }
    state.counters["rows"] = frame->model()->rowCount();
    state.counters["shown_mean"] = static_cast<double>(shown) / std::max(1, turn);
    state.counters["first_screen_ms_max"] = worstFirstMs;
    state.counters["whole_ms_max"] = worstWholeMs;
    state.counters["longest_stall_ms"] = worstGapMs;
    const double floor = BenchFloor::compare(state, benchLog(InNoOrder).path);
    state.counters["whole_max_x_floor"] = worstWholeMs / 1e3 / floor;
    frame->clearFilter();
    closeWindow(fill.frame);
}

/** The rows a view asks of `model` for its first screen: the count, then every cell of the top rows. */
int askFirstScreen(const QAbstractItemModel& model, int rows)
{
    const int shown = model.rowCount();
    for (int row = 0; row < std::min(rows, shown); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            benchmark::DoNotOptimize(model.data(model.index(row, column)));
    }
    return shown;
}

/**
 * What a QSortFilterProxyModel would cost instead: the same million rows filtered on the text of
 * one column (the route description, since it cannot reach the notes), in one go on the window's
 * thread, and then asked for what a view shows (the row count and the first screenful), as a view
 * would ask it. The whole time is a stall. Each keystroke changes the text, as typing does.
 */
void BM_SortFilterProxyKeystroke(benchmark::State& state)
{
    Fill fill = fillWindow();
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(fill.frame->model());
    proxy.setFilterKeyColumn(PerformancesModel::DescriptionColumn);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    // The proxy maps its rows once a view first asks for them, as it does when it is set on one.
    askFirstScreen(proxy, 20);
    const QString texts[] = {QStringLiteral("loop number 4"), QStringLiteral("loop number 1"), QStringLiteral("xyz")};
    int turn = 0;
    qint64 shown = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        proxy.setFilterFixedString(texts[turn++ % 3]);
        shown += askFirstScreen(proxy, 20);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["rows"] = fill.frame->model()->rowCount();
    state.counters["shown_mean"] = static_cast<double>(shown) / std::max(1, turn);
    BenchFloor::compare(state, benchLog(InNoOrder).path);
    closeWindow(fill.frame);
}

} // namespace

BENCHMARK(BM_PerformancesWindowFill)->Arg(InDateOrder)->Arg(InNoOrder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ResortListed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_PerformanceAddedWhileListed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FilterKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_SortFilterProxyKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
