// The date summary and the route summary on real widgets, offscreen, over the summary log of the
// fixture logs: headings, rows and their order, titles, Enter, the two menus and their hints, a route
// deleted while its row is shown, wide values, the kept position and the registry's factories.

#include "data/datesummarytable.h"
#include "data/logstore.h"
#include "data/routesummarytable.h"
#include "fixturelogs.h"
#include "menutestkit.h"
#include "modelrows.h"
#include "recordingopener.h"
#include "resources/commands.h"
#include "shell/logwindows.h"
#include "shell/windowregistry.h"
#include "summaries/datesummary.h"
#include "summaries/datesummarymodel.h"
#include "summaries/routesummary.h"
#include "summaries/routesummarymodel.h"
#include "summaries/summaryregistration.h"
#include "windowtestkit.h"

#include <QAbstractItemModelTester>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

#include <memory>

// Opens summary windows over a fresh store, drives them with mouse, key and menu events, and
// checks what they show and what they ask for. The windows get a recording opener, so a choice
// ends up as an entry in its list of requests and no further window appears. A window computes its
// table after it is made, so the tests wait for that before they read rows. The windows work on
// the store and must be gone before it is.
Q_DECLARE_METATYPE(DateKey)
Q_DECLARE_METATYPE(WindowRequest::Kind)

namespace {

// Gives the display texts in column order, as the header shows them.
QStringList headings(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c)
        texts << model.headerData(c, Qt::Horizontal).toString();
    return texts;
}

using ModelRows::listed;

/** A right-click at `viewportPos` of the window's list; the menu it opened, if any. */
QMenu* rightClick(SummaryFrame& window, const QPoint& viewportPos)
{
    // The position is in the viewport's coordinates, so the event goes to the viewport and not to
    // the table. sendEvent() returns once the event is handled, and the menu is then the active
    // popup; with none open the result is null.
    QWidget* viewport = window.view()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, viewportPos, viewport->mapToGlobal(viewportPos));
    QApplication::sendEvent(viewport, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QMenu* rightClickOnRow(SummaryFrame& window, int row)
{
    // visualRect() is in viewport coordinates as well, which is what rightClick() expects. The row
    // must be in view for its centre to be a place one can click.
    return rightClick(window, window.view()->visualRect(window.view()->model()->index(row, 0)).center());
}

QMenu* rightClickBelowTheRows(SummaryFrame& window)
{
    // Four pixels above the lower edge, halfway across. This counts on a list short enough to
    // leave the bottom of the viewport free.
    const QRect area = window.view()->viewport()->rect();
    return rightClick(window, QPoint(area.width() / 2, area.bottom() - 4));
}

QStringList itemTexts(const QMenu& menu)
{
    // The texts keep the ampersand of their shortcut letter, as in "&Graph".
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << action->text();
    return texts;
}

void choose(QMenu* menu, int command)
{
    // A failed check returns from this helper only, so the calling test is marked as failed but
    // runs on. The macros need a function returning void.
    QVERIFY(menu);
    QAction* action = findAction(menu, command);
    QVERIFY2(action, qPrintable(QString::number(command)));
    // trigger() runs the command at once but leaves the popup open, so it is closed by hand;
    // otherwise the next look for an active popup would still find it.
    action->trigger();
    menu->close();
}

} // namespace

class TestSummaryWindows final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDirectory> m_directory;
    std::unique_ptr<LogStore> m_store;
    // Shared by all tests, hence cleared in init(). The windows are handed this very object, so it
    // has to outlive them.
    RecordingOpener m_opener;

    /**
     * A window as the program opens it, its model checked throughout, once its table is listed;
     * closed at cleanup.
     */
    template <typename Window>
    Window* openSummary(const DateKey& key)
    {
        // Has no parent: the window is deleted by being closed or, at the latest, in cleanup().
        auto* window = new Window(*m_store, m_opener, key);
        // Attached before the table has arrived, so the step from an empty model to the full one
        // is checked too. As a child of the window it is deleted with it.
        new QAbstractItemModelTester(window->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, window);
        // Runs the event loop until the table is there. A timeout only warns and the window is
        // returned all the same; the comparisons of the test then fail on the missing rows.
        if (!QTest::qWaitFor([window] { return !window->isComputing(); }))
            qWarning("The summary's table did not come");
        return window;
    }

    DateSummary* openDateSummary(const DateKey& node) { return openSummary<DateSummary>(node); }
    RouteSummary* openRouteSummary(const DateKey& key) { return openSummary<RouteSummary>(key); }

private slots:
    // Set before any window exists, so texts made with the default locale do not depend on the
    // machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        m_directory = std::make_unique<ScratchDirectory>();
        QVERIFY(m_directory->isValid());
        const QString log = FixtureLogs::summaryLog().write(m_directory->path(QStringLiteral("logs/summaries.log")));
        m_store = std::make_unique<LogStore>();
        m_store->loadNamed(log);
        m_opener.requests.clear();
    }

    void cleanup()
    {
        // The windows go first, because they were built on the store that the next line destroys.
        deleteWindows<SummaryFrame>();
        m_store.reset();
        m_directory.reset();
    }

    void dateSummaryListsItsNode_data()
    {
        QTest::addColumn<DateKey>("node");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QStringList>("rows");
        // Only the first heading changes with the node; the other three are the same for years,
        // months and weeks.
        QTest::newRow("all years") << DateKeys::kAllYears << "Summary for All years"
                                   << QStringList{"Year", "Count", "Distance (km)", "Average Distance (km)"}
                                   << QStringList{"1996|1|5.2|5.2", "1997|4|32.5|8.125", "1998|5|28.6|5.72", "1999|1|7.5|7.5"};
        QTest::newRow("a year") << DateKeys::yearKey(1997) << "Summary for 1997"
                                << QStringList{"Month", "Count", "Distance (km)", "Average Distance (km)"}
                                << QStringList{"January|3|30|10", "May|0||", "November|1|2.5|2.5"};
        QTest::newRow("a month") << DateKeys::monthKey(1998, 3) << "Summary for March 1998"
                                 << QStringList{"Week", "Count", "Distance (km)", "Average Distance (km)"}
                                 << QStringList{"1|1|5.2|5.2", "2|1|5.2|5.2", "3|0||", "4|1|5.2|5.2"};
        QTest::newRow("nothing in it") << DateKeys::yearKey(2000) << "Summary for 2000"
                                       << QStringList{"Month", "Count", "Distance (km)", "Average Distance (km)"} << QStringList{};
    }

    void dateSummaryListsItsNode()
    {
        QFETCH(DateKey, node);
        QFETCH(QString, title);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, rows);
        DateSummary* window = openDateSummary(node);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), title);
        // The fetched variable hides the function of the same name, hence the leading colons.
        QCOMPARE(::headings(*window->model()), headings);
        QCOMPARE(listed(*window->model()), rows);
        // Without rows there is no index (0, 1) to ask for data.
        if (!rows.isEmpty()) {
            // The count is a number, shown at the left like the texts.
            QCOMPARE(window->model()->index(0, 1).data().userType(), QMetaType::UInt);
            // The mask drops the vertical part, so only left or right is compared.
            QCOMPARE(window->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        }
        // The standing hint is a label in the status bar. The hints of menu items are temporary
        // messages, which other tests read with currentMessage().
        QCOMPARE(window->statusBar()->findChild<QLabel*>()->text(), QStringLiteral("Click right mouse button for context menu"));
    }

    void enterOpensThePerformancesOfTheRow_data()
    {
        QTest::addColumn<DateKey>("node");
        QTest::addColumn<int>("row");
        QTest::addColumn<DateKey>("opened");
        // Rows count from 0 in sorted order: 1996, 1997, 1998 makes 1998 row 2. Likewise November
        // is row 2 of 1997, after January and May, and week 4 is row 3 of March 1998.
        QTest::newRow("a year row opens the year") << DateKeys::kAllYears << 2 << DateKeys::yearKey(1998);
        QTest::newRow("a month row opens the month") << DateKeys::yearKey(1997) << 2 << DateKeys::monthKey(1997, 11);
        QTest::newRow("a week row opens its month") << DateKeys::monthKey(1998, 3) << 3 << DateKeys::monthKey(1998, 3);
    }

    void enterOpensThePerformancesOfTheRow()
    {
        QFETCH(DateKey, node);
        QFETCH(int, row);
        QFETCH(DateKey, opened);
        DateSummary* window = openDateSummary(node);
        QTableView* view = window->view();
        view->setFocus();
        // Enter acts on the current row, so this has to come before the key.
        view->setCurrentIndex(window->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(m_opener.requests.size(), std::size_t{1});
        QCOMPARE(m_opener.requests[0].kind, WindowRequest::Kind::Performances);
        QCOMPARE(m_opener.requests[0].key, opened);
        // The request names the summary window it came from.
        QCOMPARE(m_opener.requests[0].owner, window);

        // A double-click on the row, as the mouse makes it: press, release, then the double-click.
        const QPoint onRow = view->visualRect(window->model()->index(row, 2)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onRow);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, onRow);
        // One request from Enter and one from the double-click: the single click before it must
        // not have opened anything. The click falls on column 2 to show that it need not be the
        // first column.
        QCOMPARE(m_opener.requests.size(), std::size_t{2});
        QCOMPARE(m_opener.requests[1].key, opened);
    }

    void dateSummaryMenuGraphsTheDistances()
    {
        DateSummary* window = openDateSummary(DateKeys::yearKey(1998));
        // The clicks below are aimed at places in the list, so the window has to be on screen and
        // laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // One menu for the list as a whole, on a row and beside the rows alike.
        QMenu* onRow = rightClickOnRow(*window, 0);
        QCOMPARE(onRow, window->menu());
        QCOMPARE(itemTexts(*onRow), QStringList{"&Graph"});
        // Highlights the item as the mouse would when passing over it, which brings up its hint;
        // closing the menu must take the hint away again.
        onRow->setActiveAction(onRow->actions().first());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Graph the distances"));
        onRow->close();
        QCOMPARE(window->statusBar()->currentMessage(), QString());

        choose(rightClickBelowTheRows(*window), Commands::GraphDistances);
        // The first menu was closed without a choice, so the only request is the one from the
        // click below the rows.
        QCOMPARE(m_opener.requests.size(), std::size_t{1});
        QCOMPARE(m_opener.requests[0].kind, WindowRequest::Kind::DistanceGraph);
        QCOMPARE(m_opener.requests[0].key, DateKeys::yearKey(1998));
        // The request carries the rows as the window shows them, for the graph to draw.
        const std::shared_ptr<const DateSummaryTable> rows = m_opener.requests[0].dateSummary;
        QVERIFY(rows);
        // The sizes are compared first, so the loop can index the table's rows by the model's row
        // numbers.
        QCOMPARE(rows->rows().size(), std::size_t(window->model()->rowCount()));
        for (int row = 0; row < window->model()->rowCount(); ++row)
            QCOMPARE(rows->rows()[std::size_t(row)].label, window->model()->rowAt(row).label);
    }

    void routeSummaryListsEachRoute_data()
    {
        QTest::addColumn<DateKey>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        // A name column stands before the description here, so Bay and bay can be told apart
        // directly.
        QTest::newRow("all years, names descending byte by byte")
            << DateKeys::kAllYears << "Route summary for All years"
            << QStringList{"0:45:00|0:45:00|0:45:00|1|7.5|Öresund|Over the bridge", "0:15:00|0:15:00|0:15:00|1|3|bay|Little bay",
                           "0:25:00|0:39:01|1:02:03|3|5.2|Hill|Up the hill and back", "0:20:00|0:27:30|0:50:00|4|10|Bay|Round the bay"};
        QTest::newRow("a month") << DateKeys::monthKey(1998, 3) << "Route summary for March 1998"
                                 << QStringList{"0:25:00|0:27:30|0:30:00|2|5.2|Hill|Up the hill and back"};
        QTest::newRow("untimed only") << DateKeys::monthKey(1997, 11) << "Route summary for November 1997" << QStringList{};
    }

    void routeSummaryListsEachRoute()
    {
        QFETCH(DateKey, key);
        QFETCH(QString, title);
        QFETCH(QStringList, rows);
        RouteSummary* window = openRouteSummary(key);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), title);
        // The same seven headings for any key, even when no row is listed.
        QCOMPARE(headings(*window->model()), (QStringList{"Best", "Average", "Worst", "Count", "Distance (km)", "Route", "Route Description"}));
        QCOMPARE(listed(*window->model()), rows);
    }

    void routeSummaryRowMenuAsksForTheRowsRoute_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<WindowRequest::Kind>("kind");
        // The command is turned into an int to match the column's type, which QFETCH insists on.
        QTest::newRow("Open...") << int(Commands::OpenRoute) << WindowRequest::Kind::RouteDialog;
        QTest::newRow("Graph Times") << int(Commands::GraphRouteTimes) << WindowRequest::Kind::RouteGraph;
    }

    void routeSummaryRowMenuAsksForTheRowsRoute()
    {
        QFETCH(int, command);
        QFETCH(WindowRequest::Kind, kind);
        // Öresund was run only in 1999, so this year leaves three rows and puts Bay at row 2.
        RouteSummary* window = openRouteSummary(DateKeys::yearKey(1998));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(listed(*window->model()).size(), 3); // bay, Hill, Bay

        QMenu* menu = rightClickOnRow(*window, 2);
        // The window reuses one menu object, so what it acts on depends on the row last clicked.
        QCOMPARE(menu, window->rowMenu());
        QCOMPARE(itemTexts(*menu), (QStringList{"&Open...", "Graph &Times"}));
        choose(menu, command);
        QCOMPARE(m_opener.requests.size(), std::size_t{1});
        QCOMPARE(m_opener.requests[0].kind, kind);
        // Row 2 leads to route 1: the request takes the route number from the row and not its
        // position. The key is that of the window.
        QCOMPARE(m_opener.requests[0].route, std::optional<quint16>(1)); // Bay
        QCOMPARE(m_opener.requests[0].key, DateKeys::yearKey(1998));
    }

    void routeSummaryMenuHints_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("hint");
        QTest::newRow("Open...") << int(Commands::OpenRoute) << "Edit the selected route";
        QTest::newRow("Graph Times") << int(Commands::GraphRouteTimes) << "Graph the times for the selected route";
    }

    void routeSummaryMenuHints()
    {
        QFETCH(int, command);
        QFETCH(QString, hint);
        RouteSummary* window = openRouteSummary(DateKeys::kAllYears);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QMenu* menu = rightClickOnRow(*window, 0);
        QVERIFY(menu);
        // Only highlighted and not triggered, so the hint can be read without making a request.
        menu->setActiveAction(findAction(menu, command));
        QCOMPARE(window->statusBar()->currentMessage(), hint);
        menu->close();
    }

    void routeSummaryHasNoMenuBesideItsRows()
    {
        // March 1998 has a single row, Hill, which leaves plenty of free space below it.
        RouteSummary* window = openRouteSummary(DateKeys::monthKey(1998, 3));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(rightClickBelowTheRows(*window), nullptr);
        QVERIFY(m_opener.requests.empty());
        // Enter on a row does nothing in a route summary.
        window->view()->setFocus();
        QTest::keyClick(window->view(), Qt::Key_Return);
        QVERIFY(m_opener.requests.empty());
    }

    void menuKeyOpensTheMenuOfTheCurrentRow()
    {
        RouteSummary* window = openRouteSummary(DateKeys::kAllYears);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTableView* view = window->view();
        view->setCurrentIndex(window->model()->index(2, 0)); // Hill
        // The event goes to the view, as one from the keyboard does, and points at its corner, far
        // from Hill. The row must therefore come from the current index and not from the position.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1), view->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(view, &key);
        choose(qobject_cast<QMenu*>(QApplication::activePopupWidget()), Commands::OpenRoute);
        QCOMPARE(m_opener.requests.size(), std::size_t{1});
        // Hill is route 0, so a request with a route of 0 has to stay distinct from one without a
        // route.
        QCOMPARE(m_opener.requests[0].route, std::optional<quint16>(0));
    }

    void rightClickOnTheHeadings()
    {
        // The headings are no row: the route summary opens nothing there, the date summary its one menu.
        const auto clickOnHeadings = [](SummaryFrame& window) {
            // Five pixels into the second heading, in the header's own coordinates; the event is
            // sent to the header and not to the list.
            QHeaderView* header = window.view()->horizontalHeader();
            const QPoint at(header->sectionPosition(1) + 5, header->height() / 2);
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, header->mapToGlobal(at));
            QApplication::sendEvent(header, &click);
            return qobject_cast<QMenu*>(QApplication::activePopupWidget());
        };
        RouteSummary* routes = openRouteSummary(DateKeys::kAllYears);
        QVERIFY(QTest::qWaitForWindowExposed(routes));
        QCOMPARE(clickOnHeadings(*routes), nullptr);
        DateSummary* dates = openDateSummary(DateKeys::kAllYears);
        QVERIFY(QTest::qWaitForWindowExposed(dates));
        QMenu* menu = clickOnHeadings(*dates);
        QCOMPARE(menu, dates->menu());
        // Closed so that no popup is left active for the next test.
        menu->close();
    }

    void aRouteDeletedMeanwhileIsNotUsed()
    {
        RouteSummary* window = openRouteSummary(DateKeys::monthKey(1998, 3));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QMenu* menu = rightClickOnRow(*window, 0);
        QVERIFY(menu);
        // Hill goes while its menu is open.
        m_store->removeRoute(0);
        // Has to exist before the choice is made, since it is what closes the message box and
        // notes its texts.
        MessageBoxCloser closer;
        choose(menu, Commands::OpenRoute);
        QTRY_COMPARE(closer.boxes().size(), std::size_t{1});
        QCOMPARE(closer.boxes()[0].title, QStringLiteral("Whoa!"));
        QCOMPARE(closer.boxes()[0].text, QStringLiteral("This route has been deleted."));
        QCOMPARE(closer.boxes()[0].format, Qt::PlainText);
        // The row still opens its menu although its route is gone, and the second command is
        // refused with a message too.
        choose(rightClickOnRow(*window, 0), Commands::GraphRouteTimes);
        QTRY_COMPARE(closer.boxes().size(), std::size_t{2});
        QVERIFY(m_opener.requests.empty());
        // The row itself stays as it was made.
        QCOMPARE(listed(*window->model()), QStringList{"0:25:00|0:27:30|0:30:00|2|5.2|Hill|Up the hill and back"});
    }

    void valuesWiderThanTheirRoomAreShownWhole()
    {
        // A route of -0.0000123457 gives a total and an average of twelve characters.
        RouteRecord tiny;
        tiny.setNameText(QStringLiteral("Tiny"));
        tiny.distance = -0.0000123457f;
        tiny.setDescriptionText(QString(80, QLatin1Char('d')));
        // Saved with no existing number, so the store assigns one; the performance below needs it
        // to refer to this route.
        const quint16 number = m_store->saveRoute(tiny, std::nullopt).route.number;
        Performance performance;
        performance.date = Date{.day = 1, .month = 9, .year = 2005};
        performance.routeNumber = number;
        // The time is needed for the route summary, which leaves out untimed performances and
        // would show no row.
        performance.time = ElapsedTime{.hours = 0, .minutes = 5, .seconds = 0};
        // An index of -1 adds the performance. No fixture record lies in 2005, so each summary of
        // that year has just this one row.
        m_store->savePerformance(performance, -1);

        DateSummary* dates = openDateSummary(DateKeys::yearKey(2005));
        QCOMPARE(listed(*dates->model()), QStringList{"September|1|-1.23457e-05|-1.23457e-05"});
        RouteSummary* routes = openRouteSummary(DateKeys::yearKey(2005));
        for (SummaryFrame* window : {static_cast<SummaryFrame*>(dates), static_cast<SummaryFrame*>(routes)}) {
            // QTableView makes sizeHintForColumn() protected while its base class has it public,
            // so the call goes through the base; being virtual, it still reaches the table's own
            // version.
            auto* view = static_cast<QAbstractItemView*>(window->view());
            // The last column is not measured; in the route summary that is the description of 80
            // letters.
            for (int c = 0; c < window->view()->model()->columnCount() - 1; ++c) {
                // A column must hold its widest value and, on the next line, its heading as well.
                QVERIFY2(window->view()->columnWidth(c) >= view->sizeHintForColumn(c), qPrintable(QString::number(c)));
                QVERIFY(window->view()->columnWidth(c) >= window->view()->horizontalHeader()->sectionSizeHint(c));
            }
        }
    }

    void eachSummaryKeepsItsPlace()
    {
        // A QPointer turns null once the window is deleted, which happens in the event loop some
        // time after close(); hence the waiting check.
        QPointer<DateSummary> dates = openDateSummary(DateKeys::kAllYears);
        dates->resize(530, 277);
        dates->close();
        QTRY_VERIFY(dates.isNull());
        QPointer<RouteSummary> routes = openRouteSummary(DateKeys::kAllYears);
        // Differs from the date summary's size in both directions, so the two kinds getting mixed
        // up would show below.
        routes->resize(610, 255);
        routes->close();
        QTRY_VERIFY(routes.isNull());

        // Opened for another node than before: the size belongs to the kind of summary and not to
        // what it lists.
        QCOMPARE(openDateSummary(DateKeys::yearKey(1998))->size(), QSize(530, 277));
        QCOMPARE(openRouteSummary(DateKeys::yearKey(1998))->size(), QSize(610, 255));
    }

    void registryOpensBothAndALoadClosesThem()
    {
        WindowRegistry registry;
        registerSummaryWindows(registry);
        // Takes charge of the windows handed to adopt() and closes them according to their
        // lifetime when the store loads a log.
        LogWindows windows(*m_store);
        const WindowContext context{.log = *m_store, .opener = m_opener, .mainWindow = nullptr};

        QList<QPointer<QWidget>> opened;
        // Goes through the registry as the program does: look up the entry, create the window,
        // then hand it over with the entry's lifetime.
        for (const WindowRequest::Kind kind : {WindowRequest::Kind::DateSummary, WindowRequest::Kind::RouteSummary}) {
            const WindowRegistry::Entry* entry = registry.find(kind);
            QVERIFY(entry);
            QCOMPARE(entry->lifetime, WindowRegistry::Lifetime::UntilLoad);
            QWidget* window = entry->create(context, WindowRequest{.kind = kind, .key = DateKeys::yearKey(1998)});
            QVERIFY(window);
            windows.adopt(window, entry->lifetime);
            // Held as QPointer, so that the end of the test can see each window disappear.
            opened << window;
        }
        QCOMPARE(opened[0]->windowTitle(), QStringLiteral("Summary for 1998"));
        QCOMPARE(opened[1]->windowTitle(), QStringLiteral("Route summary for 1998"));
        // The titles are there at once but the rows are not. Only the date summary is waited for,
        // as only its rows are read.
        QTRY_VERIFY(!qobject_cast<SummaryFrame*>(opened[0].data())->isComputing());
        QCOMPARE(listed(*qobject_cast<DateSummary*>(opened[0].data())->model()), (QStringList{"March|3|15.6|5.2", "May|2|13|6.5"}));

        // Each command opens a new window, also for the same node.
        QWidget* again = registry.find(WindowRequest::Kind::DateSummary)->create(context, WindowRequest{.kind = WindowRequest::Kind::DateSummary, .key = DateKeys::yearKey(1998)});
        // A second request for the same node must not return the window already open.
        QVERIFY(again && again != opened[0]);
        windows.adopt(again, WindowRegistry::Lifetime::UntilLoad);
        opened << again;

        // What the other log holds does not matter; the load itself must close the windows, the
        // second one for the same node included.
        m_store->loadNamed(m_directory->path(QStringLiteral("logs/other.log")));
        for (const QPointer<QWidget>& window : opened)
            QTRY_VERIFY(window.isNull());
    }
};

// Widgets need a full QApplication, which this macro creates when the widgets module is in use.
QTEST_MAIN(TestSummaryWindows)
#include "tst_summarywindows.moc"
