// The route table and the route services of the log store: loading "routes.dat", finding
// routes, saving new and edited routes under the unique-name rule, and their notifications.

#include "data/logstore.h"
#include "data/routesfile.h"
#include "data/routetable.h"
#include "fixturelogs.h"
#include "platform/cerror.h"
#include "scratchdirectory.h"
#include "storesignals.h"
#include "testlog.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Size in bytes of one encoded route. Records lie back to back, so route n starts at byte n *
// kSize; the tests use this to predict the exact bytes of the file.
constexpr qsizetype kSize = RouteLayout::kSize;

// The record carries no number of its own. A route gets its number from the record's place in the
// file, or from the second argument of Route::fromRecord().
RouteRecord routeRecord(const QString& name, float distance = 5.0f, quint8 paceUnits = 0)
{
    RouteRecord r;
    r.setNameText(name);
    r.distance = distance;
    r.rating = 'C';
    r.setDescriptionText(QStringLiteral("About ") + name);
    r.paceUnits = paceUnits;
    return r;
}

/** `count` routes named "R0", "R1", ... as the bytes of a routes file. */
QByteArray numberedRoutes(int count)
{
    TestLog log;
    // Record i lands at position i and so becomes route i, which lets a test tell by the name "R0"
    // whether route 0 was overwritten.
    for (int i = 0; i < count; ++i)
        log.addRoute(routeRecord(QStringLiteral("R%1").arg(i)));
    return log.routesBytes();
}

/** Five routes, the third deleted. */
QByteArray fiveRoutes()
{
    // The records hold numbers 0 to 4, named "Route 0" to "Route 4". Number 2 is marked deleted
    // but keeps its place, so four routes are live and the next new one gets number 5.
    return FixtureLogs::routesWithThirdDeleted().routesBytes();
}

// Keeps the order in which the table yields its routes, so comparing the result checks the order
// as well as the contents.
std::vector<quint16> numbers(const RouteTable& table)
{
    std::vector<quint16> result;
    for (const Route& route : table.all())
        result.push_back(route.number);
    return result;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row, so every
// run has its own directory and store. A slot ending in _data only supplies the rows for the slot
// of the same name.
class TestRoutes final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableKeepsOneRoutePerNumberInOrder();
    void tableFindsByNameInNumberOrder();
    void namesAreComparedAsTheirStoredBytes();
    void loadSkipsDeletedRoutes();
    void loadCreatesAMissingRoutesFile();
    void findByNameTrimsTheQuery_data();
    void findByNameTrimsTheQuery();
    void fillRouteListGivesNamesInNumberOrder();
    void newRouteIsAppendedAndAnnounced();
    void duplicateNameIsRefusedAndNothingWritten_data();
    void duplicateNameIsRefusedAndNothingWritten();
    void nameOfADeletedRouteIsFree();
    void editUnderItsOwnNameRewritesInPlace();
    void editToAnotherRoutesNameIsRefused();
    void editToANameDifferingInCaseIsSaved();
    void editOfARemovedRouteWritesNothing();
    void routeNumbersEndAt65535_data();
    void routeNumbersEndAt65535();
    void removeRouteLeavesTheFile();
    void deleteRoute_data();
    void deleteRoute();
    void sendAllRoutesAnnouncesEveryRouteThenTheBatch();

private:
    QString routesPath() const { return m_env->path(QStringLiteral("logs/routes.dat")); }
    QByteArray routesBytes() const { return ScratchDirectory::readFile(routesPath()); }
    /** Puts `bytes` in logs/routes.dat, makes logs current and loads the routes. */
    void loadRoutesFrom(const QByteArray& bytes);

    // Declared before m_store, so that implicit destruction, which runs in reverse, also ends the
    // store before the directory.
    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<LogStore> m_store;
};

void TestRoutes::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    m_env->makeDirectory(QStringLiteral("logs"));
    // loadRoutes() takes no path, so the store reaches routes.dat through the current directory.
    // This has to be set before any test loads or saves.
    QVERIFY(QDir::setCurrent(m_env->path(QStringLiteral("logs"))));
    m_store = std::make_unique<LogStore>();
}

void TestRoutes::cleanup()
{
    // The store goes first, so that it does not outlive the directory its files are in.
    m_store.reset();
    m_env.reset();
}

// Relies on init() having made logs the current directory. The file is written before the load,
// because the store reads its routes from there.
void TestRoutes::loadRoutesFrom(const QByteArray& bytes)
{
    m_env->writeFile(QStringLiteral("logs/routes.dat"), bytes);
    m_store->loadRoutes();
}

void TestRoutes::tableKeepsOneRoutePerNumberInOrder()
{
    RouteTable table;
    // Number 9 goes in before number 2, so the order {2, 9} checked below can only come from
    // sorting by number, not from the order of adding.
    QVERIFY(table.add(Route::fromRecord(routeRecord(QStringLiteral("Nine")), 9)));
    QVERIFY(table.add(Route::fromRecord(routeRecord(QStringLiteral("Two")), 2)));
    // A second route with number 2 is refused and the first one stays; add() does not overwrite.
    QVERIFY(!table.add(Route::fromRecord(routeRecord(QStringLiteral("Other two")), 2)));
    QCOMPARE(table.size(), std::size_t(2));
    QCOMPARE(table.findByNumber(2)->name, QStringLiteral("Two"));
    QCOMPARE(numbers(table), (std::vector<quint16>{2, 9}));

    QVERIFY(table.update(Route::fromRecord(routeRecord(QStringLiteral("Renamed")), 9)));
    QCOMPARE(table.findByNumber(9)->name, QStringLiteral("Renamed"));
    // update() replaces an existing route only. For the absent number 5 it reports false and does
    // not insert the route.
    QVERIFY(!table.update(Route::fromRecord(routeRecord(QStringLiteral("Absent")), 5)));
    QVERIFY(!table.findByNumber(5));

    table.remove(2);
    QVERIFY(!table.findByNumber(2));
    QCOMPARE(table.size(), std::size_t(1));
}

// The table itself accepts two routes of the same name; the unique-name rule is applied when a
// route is saved. With 40 and 7 both called "Same", the lower number wins although it was added
// later.
void TestRoutes::tableFindsByNameInNumberOrder()
{
    RouteTable table;
    table.add(Route::fromRecord(routeRecord(QStringLiteral("Same")), 40));
    table.add(Route::fromRecord(routeRecord(QStringLiteral("Same")), 7));
    table.add(Route::fromRecord(routeRecord(QStringLiteral("Else")), 1));
    QCOMPARE(table.findByName(QStringLiteral("Same"))->number, quint16(7));
    // The match respects case and needs the whole name, so neither "same" nor the prefix "Sam"
    // finds anything.
    QVERIFY(!table.findByName(QStringLiteral("same")));
    QVERIFY(!table.findByName(QStringLiteral("Sam")));
}

void TestRoutes::namesAreComparedAsTheirStoredBytes()
{
    // Two names in a single-byte encoding, neither valid UTF-8: decoded, both read "Caf\uFFFD".
    const auto named = [](const QByteArray& bytes) {
        RouteRecord record = routeRecord(QString());
        // Copies the raw bytes straight into the name field. Going through setNameText() would
        // start from decoded text and could not produce these single bytes. The bytes must fit in
        // the field.
        std::copy(bytes.begin(), bytes.end(), record.name.begin());
        return record;
    };
    const QByteArray cafeAcute("Caf\xE9");
    const QByteArray cafeGrave("Caf\xE8");
    TestLog log;
    // The routes get numbers 0, 1 and 2. The last name is stored with blanks around it, yet is
    // found below by its bare bytes, so blanks in the stored field do not count either.
    log.addRoute(routeRecord(QStringLiteral("Hill"))).addRoute(named(cafeAcute)).addRoute(named("  Caf\xE8 "));
    loadRoutesFrom(log.routesBytes());

    QCOMPARE(m_store->routes().findByNameBytes(cafeAcute)->number, quint16(1));
    QCOMPARE(m_store->routes().findByNameBytes(cafeGrave)->number, quint16(2));
    // Decoded as UTF-8, this name would read the same as the two stored ones. Finding nothing
    // shows that the lookup compares bytes, not decoded text.
    QVERIFY(!m_store->routes().findByNameBytes(QByteArray("Caf\xEA")));
    QCOMPARE(m_store->findRouteByName(QStringLiteral(" Hill "))->number, quint16(0));
    QCOMPARE(m_store->routes().findByNameBytes("Hill")->number, quint16(0));
    // Shown as Windows-1252, each name is found under the text it shows.
    QCOMPARE(m_store->findRouteByNumber(1)->name, QStringLiteral("Caf\u00E9"));
    QCOMPARE(m_store->findRouteByName(QStringLiteral("Caf\u00E9"))->number, quint16(1));
    QCOMPARE(m_store->findRouteByName(QStringLiteral(" Caf\u00E8"))->number, quint16(2));
    QVERIFY(!m_store->findRouteByName(QStringLiteral("Caf\u00EA")));

    // A name is taken only by the same bytes.
    const QByteArray before = routesBytes();
    // std::nullopt asks for a new route, while a number asks for an edit of that route. These
    // bytes already belong to route 1, so the new route is refused.
    QCOMPARE(m_store->saveRoute(named(cafeAcute), std::nullopt).outcome, LogStore::RouteSave::Outcome::NameTaken);
    QCOMPARE(routesBytes(), before);
    const LogStore::RouteSave saved = m_store->saveRoute(named("Caf\xEA"), std::nullopt);
    QCOMPARE(saved.outcome, LogStore::RouteSave::Outcome::Saved);
    // Three records are in the file, numbers 0 to 2, so the new one becomes number 3.
    QCOMPARE(saved.route.number, quint16(3));
    QCOMPARE(m_store->routes().findByNameBytes(QByteArray("Caf\xEA"))->number, quint16(3));
    // Editing a route keeps its own bytes without tripping over the other, similar names.
    QCOMPARE(m_store->saveRoute(named(cafeAcute), quint16(1)).outcome, LogStore::RouteSave::Outcome::Saved);
}

void TestRoutes::loadSkipsDeletedRoutes()
{
    // The spy must exist before the load, or the one routesReloaded signal would be missed.
    QSignalSpy reloaded(m_store.get(), &LogStore::routesReloaded);
    loadRoutesFrom(fiveRoutes());
    QCOMPARE(reloaded.count(), 1);
    // The gap at 2 matters: a deleted record is left out, but those after it keep their numbers,
    // because a number is a position in the file.
    QCOMPARE(numbers(m_store->routes()), (std::vector<quint16>{0, 1, 3, 4}));
    const Route three = *m_store->findRouteByNumber(3);
    QCOMPARE(three.name, QStringLiteral("Route 3"));
    QCOMPARE(three.distance, 4.0f);
    QCOMPARE(three.description, QStringLiteral("Loop 3"));
    QCOMPARE(three.paceUnits, quint8(0));
    QVERIFY(!m_store->findRouteByNumber(2));
    QVERIFY(!m_store->findRouteByName(QStringLiteral("Route 2")));
}

void TestRoutes::loadCreatesAMissingRoutesFile()
{
    // init() creates the logs directory but no routes file, which is the starting state this test
    // needs.
    QVERIFY(!QFile::exists(routesPath()));
    m_store->loadRoutes();
    QVERIFY(QFile::exists(routesPath()));
    // A file without routes has no header or other content; it is zero bytes long.
    QCOMPARE(QFileInfo(routesPath()).size(), 0);
    QCOMPARE(m_store->routes().size(), std::size_t(0));
}

void TestRoutes::findByNameTrimsTheQuery_data()
{
    QTest::addColumn<QString>("query");
    // The expected route number, or -1 when nothing should be found. Route numbers are unsigned,
    // so -1 cannot clash with a real one.
    QTest::addColumn<int>("number");

    QTest::newRow("exact") << "Route 3" << 3;
    QTest::newRow("blanks around") << "   Route 3   " << 3;
    // Tabs are trimmed as well as blanks.
    QTest::newRow("trailing tab") << "Route 4\t" << 4;
    QTest::newRow("other case") << "route 3" << -1;
    QTest::newRow("prefix") << "Route" << -1;
    QTest::newRow("deleted route") << "Route 2" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestRoutes::findByNameTrimsTheQuery()
{
    QFETCH(QString, query);
    QFETCH(int, number);
    loadRoutesFrom(fiveRoutes());
    const std::optional<Route> found = m_store->findRouteByName(query);
    // Widened to int so that an empty result can be expressed as -1 in the same comparison.
    QCOMPARE(found ? int(found->number) : -1, number);
}

void TestRoutes::fillRouteListGivesNamesInNumberOrder()
{
    TestLog log;
    // The names are deliberately not in alphabetical order: sorted by name the list would read
    // Alpha, Mid, Zed.
    log.addRoute(routeRecord(QStringLiteral("Zed"))).addRoute(routeRecord(QStringLiteral("Alpha"))).addRoute(routeRecord(QStringLiteral("Mid")));
    loadRoutesFrom(log.routesBytes());
    QStringList names;
    m_store->fillRouteList([&names](const QString& name) { names << name; });
    QCOMPARE(names, (QStringList{"Zed", "Alpha", "Mid"}));
}

void TestRoutes::newRouteIsAppendedAndAnnounced()
{
    const QByteArray before = fiveRoutes();
    loadRoutesFrom(before);
    // Created after the load, so that it records only the signals caused by the save.
    StoreSignals log(*m_store);
    // The log above gives each signal as a line of text; this spy keeps the Route that was sent,
    // so its fields can be compared too.
    QSignalSpy added(m_store.get(), &LogStore::routeAdded);

    const RouteRecord record = routeRecord(QStringLiteral("River path"), 7.25f, 1);
    const LogStore::RouteSave saved = m_store->saveRoute(record, std::nullopt);
    QCOMPARE(saved.outcome, LogStore::RouteSave::Outcome::Saved);
    // The number counts every record in the file, deleted ones included: five records exist, so
    // the new route is 5 although only four are live.
    QCOMPARE(saved.route.number, quint16(5));
    QCOMPARE(saved.route.name, QStringLiteral("River path"));
    QCOMPARE(saved.route.distance, 7.25f);
    QCOMPARE(saved.route.paceUnits, quint8(1));

    // The old bytes are unchanged and exactly one record follows them; the place of the deleted
    // route is not reused.
    QCOMPARE(routesBytes(), before + TestLog::encoded(record));
    QCOMPARE(m_store->findRouteByNumber(5), std::optional<Route>(saved.route));
    // A single new route is also followed by routesBatchDone, as a full send of the list is.
    QCOMPARE(log.take(), (QStringList{"routeAdded 5 River path", "routesBatchDone"}));
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).value<Route>(), saved.route);
}

void TestRoutes::duplicateNameIsRefusedAndNothingWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a live route's name") << "Route 1";
    QTest::newRow("the last route's name") << "Route 4";
}

void TestRoutes::duplicateNameIsRefusedAndNothingWritten()
{
    QFETCH(QString, name);
    const QByteArray before = fiveRoutes();
    loadRoutesFrom(before);
    StoreSignals log(*m_store);

    // The distance differs from that of the existing route, so the refusal rests on the name
    // alone.
    const LogStore::RouteSave saved = m_store->saveRoute(routeRecord(name, 99.0f), std::nullopt);
    QCOMPARE(saved.outcome, LogStore::RouteSave::Outcome::NameTaken);
    QCOMPARE(routesBytes(), before);
    QCOMPARE(m_store->routes().size(), std::size_t(4));
    QVERIFY(log.take().isEmpty());
}

void TestRoutes::nameOfADeletedRouteIsFree()
{
    loadRoutesFrom(fiveRoutes());
    const LogStore::RouteSave saved = m_store->saveRoute(routeRecord(QStringLiteral("Route 2")), std::nullopt);
    QCOMPARE(saved.outcome, LogStore::RouteSave::Outcome::Saved);
    // Only the name becomes free again. The number 2 is not handed out a second time; the route is
    // appended as 5.
    QCOMPARE(saved.route.number, quint16(5));
}

void TestRoutes::editUnderItsOwnNameRewritesInPlace()
{
    const QByteArray before = fiveRoutes();
    loadRoutesFrom(before);
    StoreSignals log(*m_store);
    QSignalSpy changed(m_store.get(), &LogStore::routeChanged);

    // The name is already in the table, but it belongs to the very route being edited, so the
    // unique-name check must not count it as taken.
    const RouteRecord record = routeRecord(QStringLiteral("Route 3"), 12.5f, 2);
    const LogStore::RouteSave saved = m_store->saveRoute(record, quint16(3));
    QCOMPARE(saved.outcome, LogStore::RouteSave::Outcome::Saved);
    QCOMPARE(saved.route.number, quint16(3));
    QCOMPARE(saved.route.distance, 12.5f);

    QByteArray expected = before;
    // Exactly the bytes from 3 * kSize to 4 * kSize are exchanged; the file keeps its length and
    // every other record its bytes.
    expected.replace(3 * kSize, kSize, TestLog::encoded(record));
    QCOMPARE(routesBytes(), expected);
    QCOMPARE(m_store->findRouteByNumber(3)->distance, 12.5f);
    QCOMPARE(m_store->routes().size(), std::size_t(4));
    // An edit sends routeChanged alone, without the routesBatchDone that follows a new route.
    QCOMPARE(log.take(), QStringList{"routeChanged 3 Route 3"});
    QCOMPARE(changed.at(0).at(0).value<Route>(), saved.route);
}

void TestRoutes::editToAnotherRoutesNameIsRefused()
{
    const QByteArray before = fiveRoutes();
    loadRoutesFrom(before);
    StoreSignals log(*m_store);

    // Route 3 asks for the name of the live route 1. The refusal must leave the file, the table
    // and the listeners untouched.
    const LogStore::RouteSave saved = m_store->saveRoute(routeRecord(QStringLiteral("Route 1")), quint16(3));
    QCOMPARE(saved.outcome, LogStore::RouteSave::Outcome::NameTaken);
    QCOMPARE(routesBytes(), before);
    QCOMPARE(m_store->findRouteByNumber(3)->name, QStringLiteral("Route 3"));
    QVERIFY(log.take().isEmpty());
}

void TestRoutes::editToANameDifferingInCaseIsSaved()
{
    loadRoutesFrom(fiveRoutes());
    const LogStore::RouteSave saved = m_store->saveRoute(routeRecord(QStringLiteral("ROUTE 1")), quint16(3));
    QCOMPARE(saved.outcome, LogStore::RouteSave::Outcome::Saved);
    // Decodes the fourth record directly from the file, so the check does not depend on what the
    // store holds in memory.
    QCOMPARE(RouteRecord::decode(routesBytes().constData() + 3 * kSize).nameText(), QStringLiteral("ROUTE 1"));
    QCOMPARE(m_store->findRouteByName(QStringLiteral("ROUTE 1"))->number, quint16(3));
    // Both spellings now exist side by side, and each lookup returns the route with that exact
    // case.
    QCOMPARE(m_store->findRouteByName(QStringLiteral("Route 1"))->number, quint16(1));
}

void TestRoutes::editOfARemovedRouteWritesNothing()
{
    QByteArray before = fiveRoutes();
    loadRoutesFrom(before);
    // The routes window deleted route 3 while its dialog stayed open.
    {
        // The block ends the file object's life before the bytes are read again below.
        RoutesFile file(routesPath());
        file.markDeleted(3);
    }
    // The mark above changes only the file and this call only the table, so both are needed to
    // imitate a finished deletion.
    m_store->removeRoute(3);
    // Taken again because marking the route deleted changed the file; the save must leave this
    // newer state as it is.
    before = routesBytes();
    StoreSignals log(*m_store);

    // No live route is called "Route 3" any more, so the name is free and the refusal comes from
    // the missing number. The edit must not turn into a new route or revive the deleted record.
    const LogStore::RouteSave saved = m_store->saveRoute(routeRecord(QStringLiteral("Route 3"), 1.0f), quint16(3));
    QCOMPARE(saved.outcome, LogStore::RouteSave::Outcome::RouteGone);
    QCOMPARE(routesBytes(), before);
    QVERIFY(!m_store->findRouteByNumber(3));
    QVERIFY(log.take().isEmpty());
}

void TestRoutes::routeNumbersEndAt65535_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("fits");

    // Numbers are 16 bits wide, 0 to 65535, which allows 65,536 records. With 65,535 records the
    // numbers 0 to 65534 are used and 65535 is left.
    QTest::newRow("65,535 records: the last number is still free") << 65535 << true;
    QTest::newRow("65,536 records: no number left") << 65536 << false;
}

void TestRoutes::routeNumbersEndAt65535()
{
    QFETCH(int, records);
    QFETCH(bool, fits);

    loadRoutesFrom(numberedRoutes(records));
    QCOMPARE(m_store->routes().size(), std::size_t(records));
    StoreSignals log(*m_store);
    const QByteArray before = routesBytes();

    if (fits) {
        const LogStore::RouteSave saved = m_store->saveRoute(routeRecord(QStringLiteral("Last")), std::nullopt);
        QCOMPARE(saved.outcome, LogStore::RouteSave::Outcome::Saved);
        QCOMPARE(saved.route.number, quint16(65535));
        // Guards against a number that wraps round: 65536 cut to 16 bits is 0, and route 0 would
        // be replaced.
        QCOMPARE(m_store->findRouteByNumber(0)->name, QStringLiteral("R0"));
        QCOMPARE(QFileInfo(routesPath()).size(), qint64(65536) * kSize);
        return;
    }
    // Stays empty if saveRoute() does not throw, so the check for the path in the message then
    // fails and also covers a missing exception.
    QString text;
    try {
        m_store->saveRoute(routeRecord(QStringLiteral("One too many")), std::nullopt);
    } catch (const CError& error) {
        text = error.text();
    }
    QVERIFY2(text.contains(routesPath()), qPrintable(text));
    QVERIFY(routesBytes() == before);
    QCOMPARE(m_store->findRouteByNumber(0)->name, QStringLiteral("R0"));
    // The refused route must not have reached the table either; a full file, a full table and no
    // signal is the state before the call.
    QCOMPARE(m_store->routes().size(), std::size_t(65536));
    QVERIFY(log.take().isEmpty());
}

void TestRoutes::removeRouteLeavesTheFile()
{
    const QByteArray before = fiveRoutes();
    loadRoutesFrom(before);
    // removeRoute() takes the route out of memory only. Marking the record in the file is part of
    // deleteRoute(), tested below.
    m_store->removeRoute(1);
    QVERIFY(!m_store->findRouteByNumber(1));
    QCOMPARE(numbers(m_store->routes()), (std::vector<quint16>{0, 3, 4}));
    QCOMPARE(routesBytes(), before);
}

void TestRoutes::deleteRoute_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<LogStore::RouteDeletion>("outcome");

    using D = LogStore::RouteDeletion;
    QTest::newRow("a route no performance uses") << 1 << D::Deleted;
    QTest::newRow("the route of a live performance") << 3 << D::InUse;
    // deleteRoute() saves a performance on route 4 and deletes it again, so this route was used
    // once but no longer counts as in use.
    QTest::newRow("the route of a deleted performance only") << 4 << D::Deleted;
    // The lists leave a damaged record out, but it stays in the file and names its route.
    QTest::newRow("the route of a damaged performance only") << 0 << D::InUse;
    QTest::newRow("a route deleted already") << 2 << D::Gone;
    QTest::newRow("a number no record has") << 9 << D::Gone;
}

void TestRoutes::deleteRoute()
{
    QFETCH(int, number);
    QFETCH(LogStore::RouteDeletion, outcome);

    // Written before the log is loaded: the test does not call loadRoutes() until its end and
    // relies on loading the log to bring in the routes.
    m_env->writeFile(QStringLiteral("logs/routes.dat"), fiveRoutes());
    Performance onRoute3;
    onRoute3.date = Date{1, 5, 2001};
    onRoute3.routeNumber = 3;
    Performance damagedOnRoute0 = onRoute3;
    damagedOnRoute0.routeNumber = 0;
    // There is no month 14, which makes this record damaged while its route number 0 stays
    // readable.
    damagedOnRoute0.date.month = 14;
    // Two performance records back to back: the live one on route 3 first, then the damaged one on
    // route 0.
    QByteArray records(2 * PerformanceRecord::kSize, '\0');
    onRoute3.encode(records.data());
    damagedOnRoute0.encode(records.data() + PerformanceRecord::kSize);
    m_store->loadNamed(m_env->writeFile(QStringLiteral("logs/test.log"), records));
    // Confirms that the store really treats the second record as damaged; otherwise the row for
    // route 0 would only repeat the live case.
    QCOMPARE(m_store->yearMonths().damagedRecords(), 1u);
    Performance onRoute4 = onRoute3;
    onRoute4.routeNumber = 4;
    m_store->deletePerformance(m_store->savePerformance(onRoute4, -1));
    const QByteArray before = routesBytes();
    // Taken after the set-up and before the deletion, so it can serve as the reference for both
    // the refused and the successful rows.
    const std::vector<quint16> listed = numbers(m_store->routes());
    StoreSignals log(*m_store);

    QCOMPARE(m_store->deleteRoute(static_cast<quint16>(number)), outcome);

    // InUse and Gone share these checks: a refused deletion changes neither file nor table and
    // sends nothing.
    if (outcome != LogStore::RouteDeletion::Deleted) {
        QCOMPARE(routesBytes(), before);
        QCOMPARE(numbers(m_store->routes()), listed);
        QVERIFY(log.take().isEmpty());
        return;
    }
    // Only the status byte of the route's own record changes; every other route keeps its number.
    QByteArray expected = before;
    // For route 4 this is the byte at 4 * kSize + RouteLayout::kStatus. The record stays in place,
    // since taking it out would renumber the routes behind it and break the numbers stored in
    // performances.
    expected[number * kSize + RouteLayout::kStatus] = char(RouteLayout::kDeleted);
    QCOMPARE(routesBytes(), expected);
    QVERIFY(!m_store->findRouteByNumber(static_cast<quint16>(number)));
    QCOMPARE(m_store->routes().size(), listed.size() - 1);
    QCOMPARE(log.take(), QStringList{QStringLiteral("routeRemoved %1").arg(number)});
    // Read again from the file, the route stays deleted.
    m_store->loadRoutes();
    QVERIFY(!m_store->findRouteByNumber(static_cast<quint16>(number)));
}

void TestRoutes::sendAllRoutesAnnouncesEveryRouteThenTheBatch()
{
    loadRoutesFrom(fiveRoutes());
    StoreSignals log(*m_store);
    // Only live routes are announced, so number 2 is missing from the sequence, and one
    // routesBatchDone closes it after the last route.
    m_store->sendAllRoutes();
    QCOMPARE(log.take(), (QStringList{"routeAdded 0 Route 0", "routeAdded 1 Route 1", "routeAdded 3 Route 3",
                                      "routeAdded 4 Route 4", "routesBatchDone"}));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// afterwards because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRoutes)
#include "tst_routes.moc"
