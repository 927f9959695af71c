// Reading a season of watch files, each beside the honest floor of the same bytes in the same run:
// 1,000 GPX files of an hour at a point a second, parsed and planned onto routes, beside a bare
// QXmlStreamReader pass that only reads every element; 1,000 FIT files of the same, beside a pass
// that reads every message header and skips the message's bytes. Then the preview window on the
// GPX files, offscreen: how soon its first rows show, how long the whole read takes, and the
// longest the window's event loop waits meanwhile.

#include "activities/activitypreview.h"
#include "activities/activitypreviewmodel.h"
#include "activitytestkit.h"
#include "data/activityfile.h"
#include "data/activityfolder.h"
#include "data/activitymatcher.h"
#include "data/logstore.h"
#include "data/routerecord.h"
#include "fittestwriter.h"
#include "platform/programpaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kFiles = 1000;
/** An hour at a point a second, both ends included. */
constexpr int kPoints = 3601;
/** About 12 km/h northwards: a ten-minute kilometre is a common training run. */
constexpr double kDegreesPerSecond = 0.00003;

QTemporaryDir& workDirectory()
{
    static QTemporaryDir directory;
    return directory;
}

QDateTime startOfRun(int i)
{
    return ActivityTestKit::utc(2020, 1, 1, 7, 0).addDays(i);
}

/** The paths of `kFiles` files written once by `make` into folder `name`. */
template <typename Make>
QStringList writtenOnce(const QString& name, Make make)
{
    const QString folder = workDirectory().filePath(name);
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < kFiles; ++i) {
        const QString path = folder + QStringLiteral("/run%1.%2").arg(i, 4, 10, QLatin1Char('0')).arg(name);
        if (!ActivityTestKit::writeFile(path, make(i)))
            qFatal("cannot write %s", qPrintable(path));
        paths.append(path);
    }
    return paths;
}

const QStringList& gpxFiles()
{
    static const QStringList paths = writtenOnce(QStringLiteral("gpx"), [](int i) {
        return ActivityTestKit::gpx(ActivityTestKit::northwardRun(startOfRun(i), kPoints, 51.5, -0.1, kDegreesPerSecond, 1, 140));
    });
    return paths;
}

qint64 semicircles(double degrees)
{
    return static_cast<qint64>(std::llround(degrees / 180.0 * 2147483648.0)) & 0xFFFFFFFF;
}

/** A watch's activity: file_id, a record a second (time, position, distance, heart rate), a session. */
QByteArray fitRun(int i)
{
    constexpr quint8 kEnum = 0x00, kUint8 = 0x02, kUint16 = 0x84, kSint32 = 0x85, kUint32 = 0x86;
    FitTestWriter writer;
    writer.define(0, 0, {{0, 1, kEnum}, {1, 2, kUint16}});
    writer.data(0, {4, 1});
    writer.define(1, 20, {{253, 4, kUint32}, {0, 4, kSint32}, {1, 4, kSint32}, {5, 4, kUint32}, {3, 1, kUint8}});
    const quint32 start = FitTestWriter::fitTime(startOfRun(i));
    for (int second = 0; second < kPoints; ++second)
        writer.data(1, {start + quint64(second), quint64(semicircles(51.5 + second * kDegreesPerSecond)), quint64(semicircles(-0.1)),
                        quint64(second * 334), quint64(140 + second % 5)});
    writer.define(2, 18, {{253, 4, kUint32}, {2, 4, kUint32}, {7, 4, kUint32}, {9, 4, kUint32}, {16, 1, kUint8}});
    writer.data(2, {start + kPoints, start, (kPoints - 1) * 1000, (kPoints - 1) * 334, 142});
    return writer.file();
}

const QStringList& fitFiles()
{
    static const QStringList paths = writtenOnce(QStringLiteral("fit"), fitRun);
    return paths;
}

/** Routes near and far from the runs' 12 km, in kilometres. */
std::vector<Route> someRoutes()
{
    std::vector<Route> routes;
    const std::array<float, 5> distances = {5.0f, 10.0f, 12.0f, 15.0f, 21.1f};
    for (std::size_t i = 0; i < distances.size(); ++i) {
        RouteRecord record;
        record.setNameText(QStringLiteral("Route %1").arg(i));
        record.distance = distances[i];
        routes.push_back(Route::fromRecord(record, static_cast<quint16>(i)));
    }
    return routes;
}

/** The floor of a GPX file: every element read, nothing made of it. */
std::size_t readEveryElement(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    std::size_t elements = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    }
    return elements;
}

/** The bytes a definition message at `at` (after its header byte) says its data messages take, and its own size. */
std::pair<quint32, qsizetype> definitionSizes(const QByteArray& bytes, qsizetype at, bool developerFields)
{
    const int fields = static_cast<quint8>(bytes[at + 4]);
    quint32 size = 0;
    qsizetype own = 5 + 3 * fields;
    for (int field = 0; field < fields; ++field)
        size += static_cast<quint8>(bytes[at + 5 + 3 * field + 1]);
    if (developerFields) {
        const int developer = static_cast<quint8>(bytes[at + own]);
        for (int field = 0; field < developer; ++field)
            size += static_cast<quint8>(bytes[at + own + 1 + 3 * field + 1]);
        own += 1 + 3 * developer;
    }
    return {size, own};
}

/** The floor of a FIT file: read whole, every message header read and the message's bytes skipped. */
std::size_t skipEveryMessage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    const QByteArray bytes = file.readAll();
    const qsizetype headerSize = static_cast<quint8>(bytes[0]);
    const qsizetype end = headerSize + qFromLittleEndian<quint32>(bytes.constData() + 4);
    std::array<quint32, 16> sizes{};
    std::size_t messages = 0;
    for (qsizetype at = headerSize; at < end; ++messages) {
        const quint8 header = static_cast<quint8>(bytes[at++]);
        if (header & 0x80) {
            at += sizes[(header >> 5) & 0x3];
        } else if (header & 0x40) {
            const auto [size, own] = definitionSizes(bytes, at, header & 0x20);
            sizes[header & 0x0F] = size;
            at += own;
        } else {
            at += sizes[header & 0x0F];
        }
    }
    return messages;
}

/** What the import does with the files: read each and plan it onto the routes. */
std::size_t readAndPlan(const QStringList& paths)
{
    ActivityMatcher matcher(someRoutes(), LoggedEfforts(), DistanceUnit::Kilometres);
    for (const QString& path : paths)
        matcher.add(ActivityFile::read(path));
    if (!matcher.plan().unreadFiles.empty())
        qFatal("a file was not read: %s", qPrintable(matcher.plan().unreadFiles.front().problem));
    return matcher.plan().activities.size();
}

template <typename Pass>
double secondsOf(const QStringList& paths, Pass pass)
{
    QElapsedTimer clock;
    clock.start();
    std::size_t total = 0;
    for (const QString& path : paths)
        total += pass(path);
    benchmark::DoNotOptimize(total);
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

/** The fastest of the runs of the floor and of the import, alternating, and their ratio. */
template <typename Floor>
void compareWithFloor(benchmark::State& state, const QStringList& paths, Floor floor, const char* floorName)
{
    double fastestFloor = 1e30;
    double fastestImport = 1e30;
    for (auto _ : state) {
        fastestFloor = std::min(fastestFloor, secondsOf(paths, floor));
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(readAndPlan(paths));
        fastestImport = std::min(fastestImport, static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    state.counters[floorName] = fastestFloor * 1e3;
    state.counters["import_ms"] = fastestImport * 1e3;
    state.counters["x_floor"] = fastestImport / fastestFloor;
}

void BM_GpxAgainstElementPass(benchmark::State& state)
{
    const QStringList& paths = gpxFiles();
    readAndPlan(paths); // into the page cache
    compareWithFloor(state, paths, readEveryElement, "elements_ms");
}

void BM_FitAgainstHeaderPass(benchmark::State& state)
{
    const QStringList& paths = fitFiles();
    readAndPlan(paths);
    compareWithFloor(state, paths, skipEveryMessage, "headers_ms");
}

/** When the preview's first rows came, when the read ended, and the longest wait between two turns of the event loop. */
struct PreviewTimes {
    double firstRowsMs = 0.0;
    double readMs = 0.0;
    double longestStallMs = 0.0;
};

PreviewTimes previewOnce(LogStore& log, const QString& folder)
{
    PreviewTimes times;
    QElapsedTimer clock;
    clock.start();
    auto* preview = new ActivityPreview(log, {folder});
    preview->show();
    QObject::connect(preview->model(), &QAbstractItemModel::rowsInserted, preview, [&times, &clock] {
        if (times.firstRowsMs == 0.0)
            times.firstRowsMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    // A timer of no interval fires on every turn of the event loop: the gaps between its shots are
    // how long the window kept the loop.
    QTimer turns;
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    QObject::connect(&turns, &QTimer::timeout, [&] {
        times.longestStallMs = std::max(times.longestStallMs, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
        sinceTurn.restart();
    });
    turns.start(0);
    QEventLoop loop;
    QObject::connect(preview, &ActivityPreview::readFinished, &loop, &QEventLoop::quit);
    loop.exec();
    times.readMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    turns.stop();
    preview->close();
    QApplication::processEvents();
    return times;
}

void BM_PreviewOfGpxFolder(benchmark::State& state)
{
    const QString folder = QFileInfo(gpxFiles().front()).absolutePath();
    ProgramPaths::setBasePath(workDirectory().filePath(QStringLiteral("korvalo")));
    const QString start = QDir::currentPath();
    QDir().mkpath(workDirectory().filePath(QStringLiteral("log")));
    LogStore log;
    log.loadNamed(workDirectory().filePath(QStringLiteral("log/training.prf")));
    readAndPlan(gpxFiles());
    PreviewTimes worst;
    for (auto _ : state) {
        const PreviewTimes times = previewOnce(log, folder);
        worst.firstRowsMs = std::max(worst.firstRowsMs, times.firstRowsMs);
        worst.readMs = std::max(worst.readMs, times.readMs);
        worst.longestStallMs = std::max(worst.longestStallMs, times.longestStallMs);
    }
    log.closeDiscardingUntitled();
    QDir::setCurrent(start);
    state.counters["first_rows_ms"] = worst.firstRowsMs;
    state.counters["all_read_ms"] = worst.readMs;
    state.counters["longest_stall_ms"] = worst.longestStallMs;
}

} // namespace

BENCHMARK(BM_GpxAgainstElementPass)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitAgainstHeaderPass)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewOfGpxFolder)->Iterations(3)->Unit(benchmark::kMillisecond);
