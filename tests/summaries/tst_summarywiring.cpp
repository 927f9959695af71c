// The summaries as the program opens them: from the "~Summary" items of a date tree node and of a
// performances window, and the performances window that Enter on a summary row brings up.

#include "frametestkit.h"
#include "fixturelogs.h"
#include "app/datetreemodel.h"
#include "app/datetreeview.h"
#include "app/treeobject.h"
#include "data/datesummarytable.h"
#include "data/logstore.h"
#include "graphs/graphwindow.h"
#include "graphs/performancegraph.h"
#include "menutestkit.h"
#include "performances/performancesframe.h"
#include "resources/commands.h"
#include "summaries/datesummary.h"
#include "summaries/datesummarymodel.h"
#include "summaries/routesummary.h"
#include "summaries/routesummarymodel.h"
#include "windowtestkit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTableView>
#include <QtTest>

#include <memory>

// Opens the main window on a small log in a scratch directory, then checks which summary, graph
// and performances windows are open, by number, title and rows. The tests reach a window through a
// context menu, a key press, a command or a direct open request, and find it with openWindows. A
// summary fills in after it opens, so its rows are read only after a wait. init() must make the
// directory before frameOnFixture() writes the log there.
class TestSummaryWiring final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDirectory> m_env;

    // Writes the log afresh and opens a frame on it. The caller holds the frame in a local, so it
    // is gone before cleanup() drops the directory.
    std::unique_ptr<KorvaloFrame> frameOnFixture()
    {
        return frameOn(FixtureLogs::summaryLog().write(m_env->path(QStringLiteral("logs/summaries.log"))));
    }

    /** Chooses `command` from the menu of the tree node of `key`, as the right mouse button opens it. */
    static void chooseOnNode(KorvaloFrame& frame, const DateKey& key, int command)
    {
        TreeObject* node = frame.treeModel()->findNode(key);
        QVERIFY(node);
        QWidget* viewport = frame.tree()->viewport();
        // visualRect() is in viewport coordinates, so the event goes to the viewport and not to
        // the tree. A node under a collapsed parent has no valid rectangle, so the parents must be
        // expanded before the call.
        const QPoint at = frame.tree()->visualRect(frame.treeModel()->indexOf(node)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        // Runs while the menu is up, so opening it must not block: a menu shown with exec() would
        // hold sendEvent() until it closed.
        QVERIFY(frame.itemMenu()->isVisible());
        QAction* action = findAction(frame.itemMenu(), command);
        QVERIFY(action);
        action->trigger();
        // trigger() runs the action but leaves the menu up. Once it is hidden, the visibility
        // check of the next call proves a new opening.
        frame.itemMenu()->hide();
    }

private slots:
    void init()
    {
        // A fresh directory for each test, so a workout saved by one does not turn up in the
        // counts of another.
        m_env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
        QVERIFY(m_env->isValid());
    }

    void cleanup() { m_env.reset(); }

    void treeNodeOpensBothSummaries()
    {
        auto frame = frameOnFixture();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        frame->tree()->expandAll();
        chooseOnNode(*frame, DateKeys::monthKey(1998, 3), Commands::DateSummary);
        chooseOnNode(*frame, DateKeys::kAllYears, Commands::RouteSummary);

        QCOMPARE(openWindows<DateSummary>().size(), 1);
        QCOMPARE(openWindows<DateSummary>().first()->windowTitle(), QStringLiteral("Summary for March 1998"));
        QTRY_COMPARE(openWindows<DateSummary>().first()->model()->rowCount(), 4);
        QCOMPARE(openWindows<RouteSummary>().size(), 1);
        QCOMPARE(openWindows<RouteSummary>().first()->windowTitle(), QStringLiteral("Route summary for All years"));
        QTRY_COMPARE(openWindows<RouteSummary>().first()->model()->rowCount(), 4);

        // Every use of the command opens another window.
        chooseOnNode(*frame, DateKeys::monthKey(1998, 3), Commands::DateSummary);
        QCOMPARE(openWindows<DateSummary>().size(), 2);
    }

    void graphOfADateSummaryPlotsItsRowsInOrder()
    {
        auto frame = frameOnFixture();
        frame->openWindow(WindowRequest{.kind = WindowRequest::Kind::DateSummary, .key = DateKeys::monthKey(1998, 3), .owner = frame.get()});
        QCOMPARE(openWindows<DateSummary>().size(), 1);
        const DateSummary* summary = openWindows<DateSummary>().first();
        // Without this wait the model could still be empty, and the loop below would then compare
        // nothing.
        QTRY_VERIFY(!summary->isComputing());
        frame->openWindow(WindowRequest{.kind = WindowRequest::Kind::DistanceGraph, .key = DateKeys::monthKey(1998, 3), .owner = frame.get()});
        const QList<GraphWindow*> graphs = openWindows<GraphWindow>();
        QCOMPARE(graphs.size(), 1);
        const GraphSeries& points = graphs.first()->points();
        QCOMPARE(int(points.size()), summary->model()->rowCount());
        for (int row = 0; row < summary->model()->rowCount(); ++row) {
            QCOMPARE(points.label(std::size_t(row)), summary->model()->data(summary->model()->index(row, 0)).toString());
            const QString total = summary->model()->data(summary->model()->index(row, 2)).toString();
            // The cell is text and the point a float, so the point is printed with six significant
            // digits: 5.2F widens to about 5.1999998 and still gives "5.2". An empty cell stands
            // for a total of 0.
            QCOMPARE(QString::number(double(points.value(std::size_t(row))), 'g', 6), total.isEmpty() ? QStringLiteral("0") : total);
        }
        // A plain graph: nothing is asked for on a double-click, so nothing opens.
        QVERIFY(!qobject_cast<PerformanceGraph*>(graphs.first()));
    }

    void graphOfADateSummaryDrawsItsRowsAfterASave()
    {
        auto frame = frameOnFixture();
        const DateKey march = DateKeys::monthKey(1998, 3);
        frame->openWindow(WindowRequest{.kind = WindowRequest::Kind::DateSummary, .key = march, .owner = frame.get()});
        DateSummary* summary = openWindows<DateSummary>().value(0);
        QVERIFY(summary);
        QTRY_VERIFY(!summary->isComputing());
        // A copy, so it keeps the rows as they were before the save, whatever the model does
        // later.
        const std::vector<Summary> shown = summary->model()->table().rows();
        // A workout of week 1 saved after the summary opened: the log now has more than it shows.
        Performance bay;
        bay.date = Date{2, 3, 1998};
        bay.routeNumber = 1;
        bay.time = ElapsedTime{0, 55, 0};
        frame->log().savePerformance(bay, -1);
        // Built straight from the log to prove that the save counts: route 1 adds 10 to the 5.2 of
        // the first row. Without this, the checks below would also pass if the save had changed
        // nothing.
        const DateSummaryTable now = DateSummaryTable::build(*frame->log().performances(), frame->log().routes(), march);
        QCOMPARE(now.rows().front().total, 15.2F);

        QAction* graph = findAction(summary->menu(), Commands::GraphDistances);
        QVERIFY(graph);
        graph->trigger();

        const QList<GraphWindow*> graphs = openWindows<GraphWindow>();
        QCOMPARE(graphs.size(), 1);
        const GraphSeries& points = graphs.first()->points();
        QCOMPARE(points.size(), shown.size());
        for (std::size_t row = 0; row < shown.size(); ++row) {
            QCOMPARE(points.label(row), shown[row].label);
            QCOMPARE(points.value(row), shown[row].total);
        }
        // 5.2 and not 15.2: the graph takes the rows on show, not the log as it is now.
        QCOMPARE(points.value(0), 5.2F);
    }

    void performancesWindowOpensBothSummariesForItsKey()
    {
        auto frame = frameOnFixture();
        // 1996 has no performance of a missing route, which the performances window would report.
        frame->openPerformancesForKey(DateKeys::yearKey(1996));
        QCOMPARE(openWindows<PerformancesFrame>().size(), 1);
        PerformancesFrame* performances = openWindows<PerformancesFrame>().first();
        QTRY_VERIFY(!performances->isLoading());
        QVERIFY(QTest::qWaitForWindowExposed(performances));

        // The background menu, below the rows.
        QWidget* viewport = performances->view()->viewport();
        // Four pixels above the bottom edge, halfway across. This hits the background only while
        // the rows of 1996 leave that part of the view free.
        const QPoint below(viewport->width() / 2, viewport->height() - 4);
        for (const int command : {int(Commands::DateSummary), int(Commands::RouteSummary)}) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, below, viewport->mapToGlobal(below));
            QApplication::sendEvent(viewport, &event);
            // The menu is found as the popup now open, so the one of the previous round has to be
            // closed first, as the end of the loop does.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* action = findAction(menu, command);
            QVERIFY(action);
            action->trigger();
            menu->close();
        }
        QCOMPARE(openWindows<DateSummary>().size(), 1);
        QCOMPARE(openWindows<DateSummary>().first()->windowTitle(), QStringLiteral("Summary for 1996"));
        QCOMPARE(openWindows<RouteSummary>().size(), 1);
        QCOMPARE(openWindows<RouteSummary>().first()->windowTitle(), QStringLiteral("Route summary for 1996"));
    }

    void enterOnARowBringsUpItsPerformancesWindow()
    {
        auto frame = frameOnFixture();
        frame->command(Commands::DateSummary); // no node chosen yet: all years
        QCOMPARE(openWindows<DateSummary>().size(), 1);
        DateSummary* summary = openWindows<DateSummary>().first();
        QCOMPARE(summary->windowTitle(), QStringLiteral("Summary for All years"));
        QTRY_VERIFY(!summary->isComputing());

        QTableView* view = summary->view();
        view->setFocus();
        view->setCurrentIndex(summary->model()->index(0, 0)); // 1996
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(openWindows<PerformancesFrame>().size(), 1);
        PerformancesFrame* performances = openWindows<PerformancesFrame>().first();
        QCOMPARE(performances->windowTitle(), QStringLiteral("Performances for 1996"));

        // The node's window is unique: Enter again brings back the same one.
        QTest::keyClick(view, Qt::Key_Return);
        // Comparing the lists checks both count and identity: a second window, or a new one in
        // place of the first, would fail.
        QCOMPARE(openWindows<PerformancesFrame>(), QList<PerformancesFrame*>{performances});
        // Lets the loading finish before the frame goes out of scope at the end of the test.
        QTRY_VERIFY(!performances->isLoading());
    }

    // The rows of a month's summary are weeks, and Enter on one opens the performances of the
    // month it belongs to, as the title shows.
    void weekRowOpensTheWholeMonth()
    {
        auto frame = frameOnFixture();
        frame->openWindow(WindowRequest{.kind = WindowRequest::Kind::DateSummary, .key = DateKeys::monthKey(1998, 5)});
        DateSummary* summary = openWindows<DateSummary>().value(0);
        QVERIFY(summary);
        QTRY_VERIFY(!summary->isComputing());
        summary->view()->setFocus();
        summary->view()->setCurrentIndex(summary->model()->index(0, 0)); // week 5
        QTest::keyClick(summary->view(), Qt::Key_Return);
        QCOMPARE(openWindows<PerformancesFrame>().size(), 1);
        QCOMPARE(openWindows<PerformancesFrame>().first()->windowTitle(), QStringLiteral("Performances for May 1998"));
        QTRY_VERIFY(!openWindows<PerformancesFrame>().first()->isLoading());
    }
};

// Needs the moc file included after it, because the Q_OBJECT class is declared in this .cpp and
// not in a header.
QTEST_MAIN(TestSummaryWiring)
#include "tst_summarywiring.moc"
