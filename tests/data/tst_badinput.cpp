// Performances and routes files that are empty, cut short, random bytes or very large load
// without a crash, and what can be read of them is exactly what their bytes hold.

#include "data/foreignfileerror.h"
#include "data/logstore.h"
#include "data/routesfile.h"
#include "loggenerator.h"
#include "platform/cerror.h"
#include "platform/filetype.h"
#include "scratchdirectory.h"
#include "testlog.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Held as qsizetype, the type of QByteArray's sizes, so that the offsets and file sizes below are
// computed without mixing types.
constexpr qsizetype kPerformanceSize = PerformanceRecord::kSize;
constexpr qsizetype kRouteSize = RouteLayout::kSize;

// The same seed gives the same bytes on every run, so a failure can be repeated.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

/** Records of `size` bytes in `bytes` whose status is not 1, counting at most `limit` records. */
qsizetype liveRecordsIn(const QByteArray& bytes, qsizetype size, qsizetype limit)
{
    // The division drops a record cut short at the end. A record's status is its first byte, hence
    // the look at i * size.
    qsizetype live = 0;
    for (qsizetype i = 0; i < std::min(bytes.size() / size, limit); ++i)
        live += bytes[i * size] != 1 ? 1 : 0;
    return live;
}

QByteArray repeatedRoutes(qsizetype count)
{
    TestLog log;
    // Every tenth route is deleted, beginning with number 9: of 12 routes that is one, of 20 it is
    // two.
    for (qsizetype i = 0; i < count; ++i)
        log.addRoute({.name = QStringLiteral("Route %1").arg(i), .status = static_cast<quint8>(i % 10 == 9 ? 1 : 0)});
    return log.routesBytes();
}

// The kinds of input that both tests go through; each test makes its own bytes for them.
enum class Content { Empty, Truncated, Garbage, Oversized };

} // namespace

Q_DECLARE_METATYPE(Content)

class TestBadInput final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void performancesFilesLoad_data();
    void performancesFilesLoad();
    void routesFilesLoad_data();
    void routesFilesLoad();

private:
    std::unique_ptr<ScratchDirectory> m_env;
};

void TestBadInput::init()
{
    // Runs before every data row, so the log one row writes or changes is not there for the next.
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    m_env->makeDirectory(QStringLiteral("logs"));
}

void TestBadInput::cleanup()
{
    m_env.reset();
}

void TestBadInput::performancesFilesLoad_data()
{
    QTest::addColumn<Content>("content");
    QTest::newRow("empty") << Content::Empty;
    QTest::newRow("truncated last record") << Content::Truncated;
    QTest::newRow("random bytes") << Content::Garbage;
    QTest::newRow("50 MB of records") << Content::Oversized;
}

void TestBadInput::performancesFilesLoad()
{
    QFETCH(Content, content);

    const QString path = m_env->path(QStringLiteral("logs/input.log"));
    switch (content) {
    case Content::Empty:
        m_env->writeFile(QStringLiteral("logs/input.log"), {});
        break;
    case Content::Truncated: {
        LogGenerator generator;
        generator.records = 20;
        generator.writePerformances(path);
        // Takes 37 bytes off the end, so that the file stops inside a record.
        QFile::resize(path, 20 * kPerformanceSize - 37);
        break;
    }
    case Content::Garbage:
        // A thousand records' worth of bytes and 77 more. The fixed seed lets the test count on
        // the file being refused each time.
        m_env->writeFile(QStringLiteral("logs/input.log"), randomBytes(1000 * kPerformanceSize + 77, 1234));
        break;
    case Content::Oversized: {
        LogGenerator generator;
        // As many whole records as fit in 50 MiB, rounded down.
        generator.records = 50 * 1024 * 1024 / kPerformanceSize;
        generator.deletedEvery = 7;
        generator.writePerformances(path);
        break;
    }
    }
    // Read before the store opens the file, so the later comparisons show whether loading changed
    // a byte.
    const QByteArray bytes = ScratchDirectory::readFile(path);

    LogStore store;
    if (content == Content::Garbage) {
        // Not one record of random bytes is a performance: the file is refused and left as it was.
        QVERIFY_THROWS_EXCEPTION(ForeignFileError, store.loadNamed(path));
        // After a refusal the store has no log open, which is why this row ends here and skips the
        // checks below.
        QVERIFY(!store.performances());
        QCOMPARE(ScratchDirectory::readFile(path) == bytes, true);
        QCOMPARE(readFileType(path), QString());
        return;
    }
    store.loadNamed(path);
    const auto log = store.performances();
    // A last record that is cut short is not counted.
    QCOMPARE(qsizetype(log->count()), bytes.size() / kPerformanceSize);

    qsizetype live = 0;
    std::uint32_t lastIndex = 0;
    bool inOrder = true;
    log->forEachLive(0, log->count(), [&](std::uint32_t index, const Performance& p) {
        // Once false, inOrder stays false. The first record has no forerunner to compare with,
        // which live == 0 tells.
        inOrder = inOrder && (live == 0 || index > lastIndex) && !p.isDeleted();
        lastIndex = index;
        ++live;
        (void)p.notesText();
        return true;
    });
    // Checked after the walk because QVERIFY returns without a value, and the callback has to
    // return a bool.
    QVERIFY(inOrder);
    // The size in bytes is never less than the number of records, so as a limit it leaves none
    // out.
    QCOMPARE(live, liveRecordsIn(bytes, kPerformanceSize, bytes.size()));
    QCOMPARE(ScratchDirectory::readFile(path) == bytes, true);

    // The log stays usable: a new workout goes after the last whole record.
    const std::uint32_t count = log->count();
    // An index of -1 adds a record, and the result is where it went: with 19 whole records, 0 to
    // 18, that is 19.
    QCOMPARE(store.savePerformance(Performance(), -1), count);
    QCOMPARE(store.performances()->read(count), Performance());
}

void TestBadInput::routesFilesLoad_data()
{
    QTest::addColumn<Content>("content");
    QTest::newRow("empty") << Content::Empty;
    QTest::newRow("truncated last record") << Content::Truncated;
    QTest::newRow("random bytes") << Content::Garbage;
    QTest::newRow("50 MB of records") << Content::Oversized;
}

void TestBadInput::routesFilesLoad()
{
    QFETCH(Content, content);

    QByteArray bytes;
    switch (content) {
    case Content::Empty:
        break;
    case Content::Truncated:
        bytes = repeatedRoutes(12).left(12 * kRouteSize - 50);
        break;
    case Content::Garbage:
        bytes = randomBytes(500 * kRouteSize + 11, 99);
        break;
    case Content::Oversized:
        bytes = repeatedRoutes(50 * 1024 * 1024 / kRouteSize);
        break;
    }
    m_env->writeFile(QStringLiteral("logs/routes.dat"), bytes);

    LogStore store;
    // The routes come from routes.dat in the log's own directory, so that file has to be written
    // first. Random bytes are accepted here, unlike in a performances file.
    store.loadNamed(m_env->path(QStringLiteral("logs/input.log")));
    // Only the records that a 16-bit route number can reach are routes.
    const qsizetype reachable = RoutesFile::kMaxRoutes;
    QCOMPARE(qsizetype(store.routes().size()), liveRecordsIn(bytes, kRouteSize, reachable));
    bool liveOnly = true;
    // A route's number is the position of its record, so number times record size finds its status
    // byte in the file.
    for (const Route& route : store.routes().all())
        liveOnly = liveOnly && bytes[qsizetype(route.number) * kRouteSize] != 1;
    QVERIFY(liveOnly);
    QCOMPARE(ScratchDirectory::readFile(m_env->path(QStringLiteral("logs/routes.dat"))) == bytes, true);

    if (content == Content::Oversized) {
        // Every number is taken by a record: a new route would wrap onto route 0.
        QVERIFY_THROWS_EXCEPTION(CError, store.saveRoute(RouteRecord(), std::nullopt));
        // The store can take no further route in this row, so the save below is left to the
        // others.
        return;
    }
    RouteRecord fresh;
    fresh.setNameText(QStringLiteral("A name no random record holds"));
    // Without a number the route is saved as a new one instead of changing one that exists.
    const LogStore::RouteSave saved = store.saveRoute(fresh, std::nullopt);
    QCOMPARE(saved.outcome, LogStore::RouteSave::Outcome::Saved);
    // The new number is the count of whole records, deleted ones included: an empty file gives 0,
    // and after the cut-short one the deleted number 9 is not handed out again.
    QCOMPARE(qsizetype(saved.route.number), bytes.size() / kRouteSize);
}

// The store needs no widgets, so a QCoreApplication is enough and no display is required.
QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
