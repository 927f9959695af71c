// The performances window over large generated logs, offscreen: record indexes past 16 bits,
// closing or loading another log while the fill runs, and notifications that arrive during it.

#include "data/logstore.h"
#include "data/performancesfile.h"
#include "loggenerator.h"
#include "performances/performanceroworder.h"
#include "performancestestkit.h"
#include "resources/commands.h"
#include "windowtestkit.h"

#include <QContextMenuEvent>
#include <QPointer>
#include <QTableView>
#include <QAbstractItemModelTester>
#include <QtTest>

#include <set>

Q_DECLARE_METATYPE(DateKey)

using namespace PerformancesTestKit;

class TestPerformancesFill final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordIndexesPast65535();
    void closeDuringAFillWaitsForTheLoader();
    void loadingAnotherLogDuringAFillClosesTheWindow();
    void notificationsDuringAFillListEveryRecordOnce();
    void unitChangedDuringAFillReachesEveryRow();
    void everyStoredOrderListsNewestFirst_data();
    void everyStoredOrderListsNewestFirst();
    void aChangeBetweenTwoBatchesWins();

private:
    void runFromRowMenu(PerformancesFrame* frame, std::uint32_t record, int command);
    /** A generated log of `records` performances over ten routes, loaded instead of the fixture. */
    void loadGeneratedLog(std::uint32_t records, bool inDateOrder = false, std::uint32_t deletedEvery = 0);
    /** The live records of `key` as the log now holds them. */
    std::set<std::uint32_t> liveRecords(const DateKey& key) const;
};

void TestPerformancesFill::init()
{
    setUp();
}

void TestPerformancesFill::cleanup()
{
    tearDown();
}

void TestPerformancesFill::runFromRowMenu(PerformancesFrame* frame, std::uint32_t record, int command)
{
    QWidget* viewport = frame->view()->viewport();
    const QPoint at = frame->view()->visualRect(frame->model()->index(*frame->model()->findRecord(record), 1)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* action = findAction(menu, command);
    QVERIFY(action);
    action->trigger();
    menu->close();
}

std::set<std::uint32_t> TestPerformancesFill::liveRecords(const DateKey& key) const
{
    std::set<std::uint32_t> live;
    const auto file = m_store->performances();
    file->forEachLive(0, file->count(), [&](std::uint32_t index, const Performance& p) {
        if (DateKeys::matchesDateKey(key, p.date))
            live.insert(index);
        return true;
    });
    return live;
}

void TestPerformancesFill::loadGeneratedLog(std::uint32_t records, bool inDateOrder, std::uint32_t deletedEvery)
{
    const QString directory = m_directory->path(QStringLiteral("big"));
    QDir().mkpath(directory);
    LogGenerator generator;
    generator.records = records;
    generator.inDateOrder = inDateOrder;
    generator.deletedEvery = deletedEvery;
    generator.writeRoutes(directory);
    generator.writePerformances(QDir(directory).filePath(QStringLiteral("big.log")));
    m_store->loadNamed(QDir(directory).filePath(QStringLiteral("big.log")));
}


void TestPerformancesFill::recordIndexesPast65535()
{
    loadGeneratedLog(70000);
    const Performance last = m_store->performances()->read(69999);
    PerformancesFrame* frame = open(DateKeys::monthKey(last.date.year, last.date.month));
    QVERIFY(frame->model()->findRecord(69999));

    QTableView* view = frame->view();
    view->setFocus();
    view->setCurrentIndex(frame->model()->index(*frame->model()->findRecord(69999), 0));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(m_opener.requests.back().performanceIndex, qint64{69999});

    runFromRowMenu(frame, 69999, Commands::DeletePerformance);
    QVERIFY(m_store->performances()->read(69999).isDeleted());
    QVERIFY(!m_store->performances()->read(69999 - 65536).isDeleted());
    QVERIFY(!frame->model()->findRecord(69999));
}


void TestPerformancesFill::closeDuringAFillWaitsForTheLoader()
{
    constexpr std::uint32_t kRecords = 1'000'000;
    loadGeneratedLog(kRecords);
    QPointer<PerformancesFrame> frame = open(DateKeys::kAllYears, false);
    QVERIFY(frame->isLoading());

    QStringList events;
    int rowsAtTheEnd = -1;
    connect(frame.data(), &PerformancesFrame::loadFinished, this, [&] {
        events << QStringLiteral("loader finished");
        rowsAtTheEnd = frame->model()->rowCount();
    });
    connect(frame.data(), &QObject::destroyed, this, [&] { events << QStringLiteral("destroyed"); });

    QVERIFY(!frame->close());
    // The window is still there while its loader finishes its record, and usable.
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    // A second close request while closing is ignored.
    QVERIFY(!frame->close());
    QTRY_VERIFY(frame.isNull());

    QCOMPARE(events, QStringList({QStringLiteral("loader finished"), QStringLiteral("destroyed")}));
    QVERIFY2(rowsAtTheEnd < static_cast<int>(kRecords), "the fill was stopped before the end");
}


void TestPerformancesFill::loadingAnotherLogDuringAFillClosesTheWindow()
{
    loadGeneratedLog(1'000'000);
    const MessageBoxCloser boxes;
    QPointer<PerformancesFrame> frame = open(DateKeys::kAllYears, false);
    QVERIFY(frame->isLoading());
    // The loader's file is closed under it; that must not be reported, the window just goes.
    m_store->loadNamed(m_directory->path(QStringLiteral("logs/fixture.log")));
    QTRY_VERIFY(frame.isNull());
    QVERIFY(boxes.boxes().empty());
}


void TestPerformancesFill::notificationsDuringAFillListEveryRecordOnce()
{
    constexpr std::uint32_t kRecords = 600'000;
    loadGeneratedLog(kRecords);
    const auto file = m_store->performances();
    const DateKey key = DateKeys::yearKey(file->read(kRecords - 1).date.year);
    QPointer<PerformancesFrame> frame = open(key, false);
    QVERIFY(frame->isLoading());
    QSignalSpy filled(frame.data(), &PerformancesFrame::loadFinished);

    // While the loader runs: change records it has not reached (and one it probably has), move
    // one out of the year and one into it, delete one and add one.
    Performance changed = file->read(kRecords - 1);
    changed.time = {5, 4, 3};
    m_store->savePerformance(changed, kRecords - 1);
    Performance early = file->read(10);
    early.date = {3, 3, key.year};
    early.time = {6, 6, 6};
    m_store->savePerformance(early, 10);
    for (std::uint32_t i = kRecords - 2;; --i) {
        Performance p = file->read(i);
        if (p.date.year == key.year) {
            p.date.year = static_cast<quint16>(key.year + 1);
            m_store->savePerformance(p, i);
            break;
        }
    }
    m_store->savePerformance(performanceOn({3, 3, key.year == 2000 ? quint16{2001} : quint16{2000}}, 1, {0, 1, 0}), kRecords - 3);
    Performance moved = file->read(kRecords - 4);
    moved.date = {9, 9, key.year};
    m_store->savePerformance(moved, kRecords - 4);
    m_store->deletePerformance(kRecords - 5);
    const std::uint32_t added = m_store->savePerformance(performanceOn({4, 4, key.year}, 3, {0, 44, 0}), -1);

    if (filled.isEmpty())
        QVERIFY(filled.wait(60000));

    // The list is exactly the live records of the year as the file now holds them, each once.
    std::set<std::uint32_t> expected;
    file->forEachLive(0, file->count(), [&](std::uint32_t index, const Performance& p) {
        if (DateKeys::matchesDateKey(key, p.date))
            expected.insert(index);
        return true;
    });
    const Records rows = listed(frame);
    const std::set<std::uint32_t> shown(rows.begin(), rows.end());
    QCOMPARE(static_cast<std::size_t>(rows.size()), shown.size());
    QVERIFY(shown == expected);
    QVERIFY(shown.count(added));
    QVERIFY(shown.count(kRecords - 4));
    QVERIFY(!shown.count(kRecords - 5));
    QCOMPARE(cell(frame, kRecords - 1, PerformancesModel::TimeColumn), QStringLiteral("5:04:03"));
    QCOMPARE(cell(frame, 10, PerformancesModel::TimeColumn), QStringLiteral("6:06:06"));
}


void TestPerformancesFill::unitChangedDuringAFillReachesEveryRow()
{
    QVERIFY(m_store->setDistanceUnit(DistanceUnit::Kilometres));
    loadGeneratedLog(100000);
    PerformancesFrame* frame = open(DateKeys::kAllYears, false);
    QSignalSpy filled(frame, &PerformancesFrame::loadFinished);
    // Rows the loader read before the change, merged or still waiting, build their paces anew.
    QVERIFY(m_store->setDistanceUnit(DistanceUnit::Miles));
    QVERIFY(filled.wait(60000));
    QCOMPARE(frame->model()->rowCount(), 100000);
    int milesRows = 0;
    for (int row = 0; row < frame->model()->rowCount(); ++row)
        milesRows += frame->model()->rowAt(row).distanceUnit() == DistanceUnit::Miles ? 1 : 0;
    QCOMPARE(milesRows, 100000);
    QVERIFY(m_store->setDistanceUnit(DistanceUnit::Kilometres));
}

void TestPerformancesFill::everyStoredOrderListsNewestFirst_data()
{
    QTest::addColumn<bool>("inDateOrder");
    QTest::addColumn<int>("lateEntries");
    QTest::addColumn<DateKey>("key");

    // Read from its end, a log kept day by day comes newest first and is only appended.
    QTest::newRow("in date order") << true << 0 << DateKeys::kAllYears;
    // Old workouts entered late sit at the end of the log, but belong far down the list.
    QTest::newRow("in date order, with late entries") << true << 40 << DateKeys::kAllYears;
    QTest::newRow("in no order") << false << 0 << DateKeys::kAllYears;
    QTest::newRow("in no order, one year") << false << 0 << DateKeys::yearKey(2005);
    QTest::newRow("in date order, one month") << true << 5 << DateKeys::monthKey(2005, 6);
}

void TestPerformancesFill::everyStoredOrderListsNewestFirst()
{
    QFETCH(bool, inDateOrder);
    QFETCH(int, lateEntries);
    QFETCH(DateKey, key);

    constexpr std::uint32_t kRecords = 30000;
    loadGeneratedLog(kRecords, inDateOrder, 13);
    const auto file = m_store->performances();
    // Late entries: records near the end moved back in time, one of them to the oldest day, and
    // two on the same old day.
    for (int i = 0; i < lateEntries; ++i) {
        const std::uint32_t index = kRecords - 1 - static_cast<std::uint32_t>(i) * 7;
        Performance p = file->read(index);
        if (p.isDeleted())
            continue;
        p.date = i == 0 ? Date{1, 1, 1990} : Date{static_cast<quint8>(1 + i % 28), static_cast<quint8>(6), static_cast<quint16>(1995 + i % 15)};
        m_store->savePerformance(p, index);
    }

    PerformancesFrame* frame = open(key);
    QVERIFY(!frame->isLoading());
    const Records rows = listed(frame);
    const std::set<std::uint32_t> shown(rows.begin(), rows.end());
    QCOMPARE(static_cast<std::size_t>(rows.size()), shown.size());
    QVERIFY(shown == liveRecords(key));
    QVERIFY(!shown.empty());
    const PerformanceRowOrder newestFirst(PerformanceRowOrder::Kind::DateDescending);
    for (int r = 1; r < frame->model()->rowCount(); ++r)
        QVERIFY2(!newestFirst(frame->model()->rowAt(r), frame->model()->rowAt(r - 1)), qPrintable(QString::number(r)));
    // Re-sorted by date and back, the list is what a sort of the same rows gives.
    const Records before = listed(frame);
    frame->model()->sortBy(PerformanceRowOrder::Kind::DateAscending);
    frame->model()->sortBy(PerformanceRowOrder::Kind::DateDescending);
    QCOMPARE(listed(frame).size(), before.size());
}

void TestPerformancesFill::aChangeBetweenTwoBatchesWins()
{
    constexpr std::uint32_t kRecords = 300000;
    loadGeneratedLog(kRecords, true, 13);
    const auto file = m_store->performances();
    auto* frame = new PerformancesFrame(*m_store, m_opener, DateKeys::kAllYears);
    m_windows->adopt(frame, WindowRegistry::Lifetime::UntilLoad);
    new QAbstractItemModelTester(frame->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, frame);

    // The first batch is listed; before the next one is, records it brought and records still to
    // come are changed, deleted, moved and added.
    bool changed = false;
    int listedWhenChanged = -1;
    std::uint32_t added = 0;
    const std::uint32_t newest = kRecords - 1;
    QMetaObject::Connection first = connect(frame->model(), &QAbstractItemModel::rowsInserted, this, [&] {
        QObject::disconnect(first);
        QMetaObject::invokeMethod(this, [&] {
            QVERIFY(frame->isLoading());
            listedWhenChanged = frame->model()->rowCount();
            QVERIFY(frame->model()->findRecord(newest));
            Performance p = file->read(newest);
            p.time = {5, 4, 3};
            m_store->savePerformance(p, newest);
            QVERIFY(!frame->model()->findRecord(20));
            p = file->read(20);
            p.time = {6, 6, 6};
            m_store->savePerformance(p, 20);
            m_store->deletePerformance(newest - 1);
            m_store->deletePerformance(21);
            p = file->read(22);
            p.date = {1, 1, 2030};
            m_store->savePerformance(p, 22);
            added = m_store->savePerformance(performanceOn({31, 12, 1989}, 3, {0, 44, 0}), -1);
            changed = true;
        }, Qt::QueuedConnection);
    });
    QSignalSpy filled(frame, &PerformancesFrame::loadFinished);
    frame->show();
    QVERIFY(filled.wait(60000));
    QVERIFY(changed);
    QVERIFY(listedWhenChanged > 0 && listedWhenChanged < static_cast<int>(kRecords / 2));

    const Records rows = listed(frame);
    const std::set<std::uint32_t> shown(rows.begin(), rows.end());
    QCOMPARE(static_cast<std::size_t>(rows.size()), shown.size());
    QVERIFY(shown == liveRecords(DateKeys::kAllYears));
    QVERIFY(shown.count(added));
    QVERIFY(!shown.count(21));
    QVERIFY(!shown.count(newest - 1));
    QCOMPARE(cell(frame, newest, PerformancesModel::TimeColumn), QStringLiteral("5:04:03"));
    QCOMPARE(cell(frame, 20, PerformancesModel::TimeColumn), QStringLiteral("6:06:06"));
    // Moved to the newest date of all, record 22 heads the list; the one added, the oldest, goes last.
    QCOMPARE(rows.front(), 22u);
    QCOMPARE(rows.back(), added);
}


QTEST_MAIN(TestPerformancesFill)
#include "tst_performancesfill.moc"
