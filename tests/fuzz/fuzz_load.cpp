// libFuzzer target over the load path of a log: the input is split into the bytes of a log and
// of its directory's routes.dat; the log is opened as Open opens it, every live record is decoded
// and formatted as the windows show it, and every route is looked up by number and by name.
//
// Input layout: two little-endian bytes give the length of the log part (taken modulo what is
// left), the log's bytes follow, and the rest is the routes file.

#include "data/datekey.h"
#include "data/foreignfileerror.h"
#include "data/formats.h"
#include "data/logstore.h"
#include "data/yearmonthindex.h"
#include "platform/cerror.h"
#include "platform/programpaths.h"
#include "platform/text.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

/** A memory file system where there is one: every input writes two files. */
QString scratchTemplate()
{
    const QString memory = QStringLiteral("/dev/shm");
    return QDir(memory).exists() ? memory + QStringLiteral("/korvalo-fuzz-XXXXXX") : QDir::tempPath() + QStringLiteral("/korvalo-fuzz-XXXXXX");
}

struct Scratch {
    QTemporaryDir dir{scratchTemplate()};
    QString logs;
    QString log;
    QString routes;
    QString start;

    Scratch()
    {
        if (!dir.isValid())
            std::abort();
        QDir(dir.path()).mkpath(QStringLiteral("logs"));
        QDir(dir.path()).mkpath(QStringLiteral("start"));
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        logs = dir.filePath(QStringLiteral("logs"));
        log = dir.filePath(QStringLiteral("logs/fuzz.log"));
        routes = dir.filePath(QStringLiteral("logs/routes.dat"));
        start = dir.filePath(QStringLiteral("start"));
        qputenv("TMP", dir.filePath(QStringLiteral("tmp")).toLocal8Bit());
        ProgramPaths::setBasePath(dir.filePath(QStringLiteral("korvalo")));
    }
};

Scratch& scratch()
{
    static Scratch instance;
    return instance;
}

void writeFile(const QString& path, const char* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(data, static_cast<qint64>(size));
}

/** Everything a window makes of one performance: its texts, its route and its pace. */
std::size_t showPerformance(const LogStore& store, const Performance& performance)
{
    std::size_t shown = performance.notesText().size() + effortName(performance.effort).size()
        + Formats::timeText(performance.time).size() + Formats::dateSortKey(performance.date).size()
        + DateKeys::dateKeyLabel(DateKeys::monthKey(performance.date.year, performance.date.month)).size();
    shown += DateKeys::matchesDateKey(DateKeys::yearKey(performance.date.year), performance.date) ? 1 : 0;
    if (const std::optional<Route> route = store.findRouteByNumber(performance.routeNumber)) {
        shown += Formats::distanceText(*route).size();
        shown += Formats::paceText(*route, performance.time, DistanceUnit::Kilometres).size();
        shown += Formats::paceText(*route, performance.time, DistanceUnit::Miles).size();
    }
    return shown;
}

std::size_t showRoutes(const LogStore& store)
{
    std::size_t shown = 0;
    for (const Route& route : store.routes().all()) {
        const std::optional<Route> byName = store.findRouteByName(route.name);
        if (!byName || byName->name != route.name)
            std::abort(); // a route of the table must be found under its own name
        shown += route.description.size() + route.rating.size() + Units::paceUnitName(static_cast<PaceUnit>(route.paceUnits)).size();
        shown += store.performances()->usesRoute(route.number) ? 1 : 0;
    }
    store.fillRouteList([&shown](const QString& name) { shown += static_cast<std::size_t>(name.size()); });
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Scratch& files = scratch();
    const std::size_t lengthBytes = size < 2 ? size : 2;
    const std::size_t rest = size - lengthBytes;
    const std::size_t wanted = lengthBytes == 2 ? (std::size_t{data[0]} | std::size_t{data[1]} << 8) : 0;
    const std::size_t logSize = rest == 0 ? 0 : wanted % (rest + 1);
    const char* bytes = reinterpret_cast<const char*>(data) + lengthBytes;
    writeFile(files.log, bytes, logSize);
    writeFile(files.routes, bytes + logSize, rest - logSize);

    // Open enters the log's directory; the fuzzer itself reads and writes files relative to its own.
    static const QString fuzzerDirectory = QDir::currentPath();
    QDir::setCurrent(files.start);
    volatile std::size_t shown = 0;
    try {
        LogStore store;
        store.openExisting(files.log);
        const auto log = store.performances();
        std::uint32_t live = 0;
        log->forEachLive(0, log->count(), [&](std::uint32_t index, const Performance& performance) {
            if (log->read(index) != performance)
                std::abort(); // the block read and the single read must agree
            shown = shown + showPerformance(store, performance);
            ++live;
            return true;
        });
        const YearMonthIndex tree = YearMonthIndex::of(*log);
        for (quint16 year : tree.years())
            shown = shown + tree.months(year).size();
        if (live > 0 && tree.isEmpty())
            std::abort();
        shown = shown + showRoutes(store);
        store.closeDiscardingUntitled();
    } catch (const CError& error) {
        if (qEnvironmentVariableIsSet("KORVALO_FUZZ_VERBOSE"))
            qWarning("%s", error.what());
        shown = shown + static_cast<std::size_t>(error.text().size());
    } catch (const ForeignFileError& error) {
        // Bytes in which no record can be a performance are refused as no log at all.
        shown = shown + static_cast<std::size_t>(error.text().size());
    }
    QDir::setCurrent(fuzzerDirectory);
    return 0;
}
