// "~New" in the performance form while the "All years" window of a generated log of a million
// performances is listed: the time from the press to the new row being in the window's model
// (the form's checks, the record written, every listener told, the form cleared); and, to read it
// by, the write of one record alone and the log's own save. Each stands beside the floor of the
// log in the same run (x_floor). The log lives on tmpfs, where the sync that every save ends with
// costs nothing, so no figure pays it.

#include "benchfloor.h"
#include "data/logstore.h"
#include "loggenerator.h"
#include "tmpfsdirectory.h"
#include "performances/performancedialog.h"
#include "performances/performancesframe.h"
#include "performances/performancesmodel.h"
#include "platform/programpaths.h"
#include "platform/recordfile.h"
#include "shell/windowopener.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

const std::uint32_t kRecords = BenchFloor::scaled(1'000'000);

class NoOpener final : public WindowOpener {
public:
    void openWindow(const WindowRequest&) override {}
};

QTemporaryDir& directory()
{
    return tmpfsDirectory();
}

QString logPath()
{
    return directory().filePath(QStringLiteral("bench.log"));
}

/** One generated log, loaded once for the whole run. */
LogStore& store()
{
    static LogStore log;
    static const bool loaded = [] {
        qputenv("TMP", directory().path().toLocal8Bit());
        ProgramPaths::setBasePath(directory().filePath(QStringLiteral("korvalo")));
        LogGenerator generator;
        generator.records = kRecords;
        generator.routes = 50;
        generator.deletedEvery = 50;
        generator.writeRoutes(directory().path());
        generator.writePerformances(logPath());
        log.loadNamed(logPath());
        return true;
    }();
    (void)loaded;
    return log;
}

/** The raw cost: one 118-byte record appended to a file beside the log, left to the page cache. */
void BM_RecordWriteAlone(benchmark::State& state)
{
    store();
    RecordFile file(PerformanceRecord::kSize);
    file.open(directory().filePath(QStringLiteral("raw.log")), RecordFile::OpenMode::CreateOrReplace);
    char record[PerformanceRecord::kSize];
    LogGenerator().performance(7).encode(record);
    std::uint32_t index = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        file.write(index++, record, RecordFile::Sync::Later);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.SetItemsProcessed(state.iterations());
    BenchFloor::compare(state, logPath());
}

/** The log's own save of one record: the write, its sync on tmpfs and the signals, with no window listening. */
void BM_SaveThroughTheLog(benchmark::State& state)
{
    const Performance performance = LogGenerator().performance(7);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        store().savePerformance(performance, -1);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    BenchFloor::compare(state, logPath());
}

PerformancesFrame* listedAllYears(NoOpener& opener)
{
    auto* frame = new PerformancesFrame(store(), opener, DateKeys::kAllYears);
    QEventLoop loop;
    QObject::connect(frame, &PerformancesFrame::loadFinished, &loop, &QEventLoop::quit);
    frame->show();
    loop.exec();
    QCoreApplication::processEvents();
    return frame;
}

void BM_NewToRowInModel(benchmark::State& state)
{
    // Slots run in the order they were connected: one before the window's own, one after it.
    QElapsedTimer clock;
    qint64 notifiedNs = 0;
    qint64 handledNs = 0;
    const QMetaObject::Connection before =
        QObject::connect(&store(), &LogStore::performanceAdded, [&] { notifiedNs = clock.nsecsElapsed(); });
    NoOpener opener;
    QPointer<PerformancesFrame> frame = listedAllYears(opener);
    const QMetaObject::Connection after =
        QObject::connect(&store(), &LogStore::performanceAdded, [&] { handledNs = clock.nsecsElapsed(); });
    auto* form = new PerformanceDialog(store(), -1, std::nullopt, nullptr);
    form->show();
    auto* routes = form->findChild<QComboBox*>();
    auto* minutes = form->findChildren<QSpinBox*>().value(1);
    QCoreApplication::processEvents();

    std::vector<double> samples;
    std::vector<double> windowSamples;
    std::uint32_t missing = 0;
    int minute = 1;
    for (auto _ : state) {
        routes->setCurrentIndex(minute % routes->count());
        minutes->setValue(minute++ % 60);
        const std::uint32_t next = store().performances()->count();
        clock.start();
        form->newButton()->click();
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        windowSamples.push_back((handledNs - notifiedNs) / 1e9);
        state.PauseTiming();
        missing += !frame->model()->findRecord(next).has_value();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    QObject::disconnect(before);
    QObject::disconnect(after);
    const auto medianOf = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    const double median = medianOf(samples);
    const double windowMedian = medianOf(windowSamples);
    std::sort(samples.begin(), samples.end());
    state.counters["rows"] = frame->model()->rowCount();
    state.counters["rows_missing"] = missing;
    state.counters["median_us"] = median * 1e6;
    state.counters["max_us"] = samples.empty() ? 0.0 : samples.back() * 1e6;
    // The window's own handling of the new row, and what is left: the form and the log.
    state.counters["window_median_us"] = windowMedian * 1e6;
    state.counters["form_and_log_median_us"] = (median - windowMedian) * 1e6;
    BenchFloor::compare(state, logPath());
    delete form;
    frame->close();
    while (frame)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

BENCHMARK(BM_RecordWriteAlone)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_SaveThroughTheLog)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_NewToRowInModel)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
