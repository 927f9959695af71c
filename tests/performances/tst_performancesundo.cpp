// Undo and redo from a performances window: Ctrl+Z and Ctrl+Shift+Z, the menu items and their
// hints, and every open list following the undone change, an import of activities too.

#include "activitytestkit.h"
#include "data/activityfile.h"
#include "data/activityimport.h"
#include "data/activitymatcher.h"
#include "data/loggedefforts.h"
#include "data/loghistory.h"
#include "data/rankline.h"
#include "performancestestkit.h"
#include "resources/commands.h"
#include "routes/routesframe.h"
#include "routes/routesmodel.h"

#include <QStatusBar>
#include <QTableView>

#include <algorithm>
#include <memory>

using namespace PerformancesTestKit;

namespace {

// Drives undo and redo through key presses and the context menu of real windows, then reads the
// result back from the open lists, the status bar and the records themselves. The windows of a
// test share one store and its one history, so a change made through one list or directly on the
// store has to show in the others. The tests tend to save the listed records before a change and
// compare whole lists after it, which catches a record that comes back in the wrong place. Records
// are named by their index in the log, which stays the same through a delete and its undo.
const DateKey kAllYears = DateKeys::kAllYears;
const DateKey kMarch1998 = DateKeys::monthKey(1998, 3);
const DateKey kApril2026 = DateKeys::monthKey(2026, 4);

// Takes a copy, so the caller's list keeps its order. It is for checks where only which records
// are listed matters, not how the window orders them.
Records sorted(Records records)
{
    std::sort(records.begin(), records.end());
    return records;
}

// Names come in the model's row order, so a comparison with a fixed list checks the sorting too.
QStringList routeNames(const RoutesFrame& frame)
{
    QStringList names;
    for (int r = 0; r < frame.model()->rowCount(); ++r)
        names << frame.model()->data(frame.model()->index(r, RoutesModel::NameColumn)).toString();
    return names;
}

} // namespace

class TestPerformancesUndo final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    // QtTest runs these around each test function, so each test starts from a fixture set up anew.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void keysUndoAndRedoADeleteInEveryList();
    void menuItemsNameWhatTheyUndo();
    void aLoadEmptiesTheStack();
    void ctrlZTakesBackAnActivityImportWhole();

private:
    // Right-clicks at half the width, 4 pixels above the bottom edge of the viewport. The list
    // must be short enough to leave that spot free of rows. The event is sent, not posted, so the
    // menu is already the active popup when this returns; without a menu the result is null.
    QMenu* openBackgroundMenu(PerformancesFrame* frame)
    {
        QWidget* viewport = frame->view()->viewport();
        const QPoint at(viewport->rect().width() / 2, viewport->rect().bottom() - 4);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    /** Imports a run of 5 km (onto Hill) and one of 8 km (onto a new route), as GPX files, through the store. */
    ActivityImport::Outcome importTwoRuns()
    {
        using namespace ActivityTestKit;
        ActivityMatcher matcher(m_store->routes().all(), LoggedEfforts::of(*m_store->performances()), DistanceUnit::Kilometres);
        // The lengths follow from the steps of 0.0001 degrees of latitude, about 11.1 m each: 451
        // points make 450 steps, or 0.045 degrees and 5 km, and 721 points make 720 steps, or 8
        // km. Hill's run is added first, and the test expects it at the lower record index.
        matcher.add(ActivityFile::read(writeIn(*m_directory, QStringLiteral("hill.gpx"), gpx(northwardRun(utc(2026, 4, 1, 7, 0), 451, 51.5, -0.1, 0.0001, 4)))));
        matcher.add(ActivityFile::read(writeIn(*m_directory, QStringLiteral("long.gpx"), gpx(northwardRun(utc(2026, 4, 7, 7, 0), 721, 51.5, -0.1, 0.0001, 4)))));
        // Both runs go to the store in one call, which is what lets a single undo take them back
        // together.
        return ActivityImport::store(*m_store, matcher.plan());
    }

    // Builds the part of an undo hint that names a record. The record's route must exist, since
    // the lookup is dereferenced unchecked.
    QString describe(std::uint32_t record) const
    {
        const Performance p = m_store->performances()->read(record);
        return RankLine::dateText(p.date) + QStringLiteral(" on ") + m_store->findRouteByNumber(p.routeNumber)->name;
    }
};

void TestPerformancesUndo::keysUndoAndRedoADeleteInEveryList()
{
    PerformancesFrame* frame = open(kAllYears);
    PerformancesFrame* march = open(kMarch1998);
    frame->activateWindow();
    // The March window was opened last and may hold the focus; the shortcuts of a window answer
    // only while it is active.
    QVERIFY(QTest::qWaitForWindowActive(frame));
    const Records all = listed(frame);
    const Records inMarch = listed(march);

    // Row 3 of the list of all years is record 1, which the next check relies on. The Rows flag
    // widens the one index to its whole row.
    frame->view()->selectionModel()->select(frame->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(frame->view(), Qt::Key_Delete);
    QVERIFY(m_store->performances()->read(1).isDeleted());
    // Record 1 is a March record, so the other window must lose exactly one row.
    QCOMPARE(listed(march).size(), inMarch.size() - 1);

    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!m_store->performances()->read(1).isDeleted());
    // Equal lists mean the record is back in its old row, not merely present.
    QCOMPARE(listed(frame), all);
    QCOMPARE(listed(march), inMarch);

    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(m_store->performances()->read(1).isDeleted());
    QVERIFY(!listed(frame).contains(1));
    QVERIFY(!listed(march).contains(1));

    // Nothing older to undo than the delete: a second Ctrl+Z after the first does nothing more.
    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(listed(frame), all);
}

void TestPerformancesUndo::menuItemsNameWhatTheyUndo()
{
    PerformancesFrame* frame = open(kAllYears);
    QMenu* menu = openBackgroundMenu(frame);
    QVERIFY(menu);
    // These two pointers are used again after the menu is closed and reopened, so the test also
    // relies on the frame keeping the same action objects.
    QAction* undo = findAction(menu, Commands::Undo);
    QAction* redo = findAction(menu, Commands::Redo);
    QVERIFY(undo && redo);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->statusTip(), QStringLiteral("Nothing to undo"));
    menu->close();

    // Taken before the delete, while the record still reads as a live performance.
    const QString deleted = describe(4);
    m_store->deletePerformance(4);
    menu = openBackgroundMenu(frame);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->statusTip(), QStringLiteral("Undo delete of ") + deleted);
    // Making an action active in an open menu sends its status tip to the window, as hovering
    // would.
    menu->setActiveAction(undo);
    QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Undo delete of ") + deleted);
    undo->trigger();
    menu->close();
    QVERIFY(listed(frame).contains(4));

    menu = openBackgroundMenu(frame);
    // The delete was the only step, so once undone it leaves nothing to undo and one step to redo.
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->statusTip(), QStringLiteral("Redo delete of ") + deleted);
    redo->trigger();
    menu->close();
    QVERIFY(!listed(frame).contains(4));
}

void TestPerformancesUndo::aLoadEmptiesTheStack()
{
    LogHistory& history = m_store->history();
    // The history is the same object at each call, so the reference stays good for the checks
    // after the load.
    QCOMPARE(&m_store->history(), &history);
    m_store->deletePerformance(4);
    // Record 2 is written back just as it was read, and still counts as a step of its own.
    m_store->savePerformance(m_store->performances()->read(2), 2);
    QCOMPARE(history.size(), std::size_t{2});
    QCOMPARE(history.toUndo().description, QStringLiteral("edit of ") + describe(2));
    // Leaves one step done (the delete) and one undone (the edit), so the load has something to
    // drop on both sides.
    history.undo();
    QCOMPARE(m_store->history().doneCount(), std::size_t{1});
    // Loading the very file that is already open must empty the history as well.
    m_store->loadNamed(m_store->path());
    QCOMPARE(history.size(), std::size_t{0});
    QVERIFY(!history.canUndo());
    QVERIFY(!history.canRedo());
}

void TestPerformancesUndo::ctrlZTakesBackAnActivityImportWhole()
{
    PerformancesFrame* frame = open(kAllYears);
    PerformancesFrame* april = open(kApril2026);
    const std::unique_ptr<RoutesFrame> routes = std::make_unique<RoutesFrame>(*m_store, m_opener);
    routes->show();
    // Retries while events are handled, so the routes list may fill after it is shown.
    QTRY_COMPARE(routeNames(*routes), (QStringList{"Hill", "Lake", "River"}));
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    const Records all = listed(frame);
    // New records are appended, so the count before the import is the index of its first record.
    const std::uint32_t first = m_store->performances()->count();
    const ActivityImport::Outcome outcome = importTwoRuns();
    QCOMPARE(outcome.performances, 2u);
    QCOMPARE(outcome.routesCreated, 1u);
    QCOMPARE(sorted(listed(april)), (Records{first, first + 1}));
    QCOMPARE(listed(frame).size(), all.size() + 2);
    QCOMPARE(cell(frame, first, PerformancesModel::RouteColumn), QStringLiteral("Hill"));
    // No route fits the 8 km run, so a new one is made and named after the day of the run.
    QCOMPARE(cell(frame, first + 1, PerformancesModel::RouteColumn), QStringLiteral("Run 7 Apr 2026"));
    QCOMPARE(routeNames(*routes), (QStringList{"Hill", "Lake", "River", "Run 7 Apr 2026"}));
    QMenu* menu = openBackgroundMenu(frame);
    QVERIFY(menu);
    // One description covers the whole import, which shows it is a single step.
    QCOMPARE(findAction(menu, Commands::Undo)->statusTip(), QStringLiteral("Undo import of 2 performances and 1 new route"));
    menu->close();

    // One key press has to remove both performances and the route made for them.
    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(listed(frame), all);
    QCOMPARE(listed(april), Records());
    QCOMPARE(routeNames(*routes), (QStringList{"Hill", "Lake", "River"}));
    QVERIFY(!m_store->findRouteByName(QStringLiteral("Run 7 Apr 2026")));
    // The undone records keep their places in the log and are only marked deleted, so the redo
    // below can bring them back under the same indices.
    QVERIFY(m_store->performances()->read(first).isDeleted());
    QVERIFY(m_store->performances()->read(first + 1).isDeleted());

    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(sorted(listed(april)), (Records{first, first + 1}));
    QCOMPARE(listed(frame).size(), all.size() + 2);
    QCOMPARE(cell(frame, first + 1, PerformancesModel::RouteColumn), QStringLiteral("Run 7 Apr 2026"));
    QCOMPARE(routeNames(*routes), (QStringList{"Hill", "Lake", "River", "Run 7 Apr 2026"}));
}

// Makes a full QApplication, which the windows and menus here need.
QTEST_MAIN(TestPerformancesUndo)
#include "tst_performancesundo.moc"
