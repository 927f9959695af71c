// The performances window on real widgets, offscreen, over a fixture log: what each kind of node
// lists and in which order, the sorts, menus, hints, Delete and Enter, the notifications with
// several windows open and a missing route.

#include "data/logstore.h"
#include "data/performancesfile.h"
#include "performancestestkit.h"
#include "resources/commands.h"
#include "windowtestkit.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

// Opens performances windows over a small log of eight records, one of them deleted, and checks
// what the user would see. A test opens a window for a date key, drives it by menus, keys, clicks
// or changes in the store, then reads back the record numbers and the cell texts. Changes saved
// through m_store must reach windows that are already open, while commands that lead to other
// windows end up as requests in m_opener. The log is set up anew before a test, so the record
// numbers expected start from the same state.
Q_DECLARE_METATYPE(DateKey)

using namespace PerformancesTestKit;

namespace {

// Keys of the three widths used here: the whole log, one year, one month. Record 7 is later than
// 1998, so the nested windows list different parts of the same log.
constexpr DateKey kAllYears = DateKeys::kAllYears;
const DateKey k1997 = DateKeys::yearKey(1997);
const DateKey k1998 = DateKeys::yearKey(1998);
const DateKey kMarch1998 = DateKeys::monthKey(1998, 3);
const DateKey kApril1998 = DateKeys::monthKey(1998, 4);

} // namespace

// Qt Test runs the private slots: initTestCase once, init and cleanup around each test and each
// row of its data. A slot ending in _data fills the table for the slot named without that ending,
// so the two must be renamed together. The private base supplies m_store, m_opener and open().
class TestPerformancesFrame final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachNodeListsItsPerformancesNewestFirst_data();
    void eachNodeListsItsPerformancesNewestFirst();
    void rowsShowTheirTexts();
    void emptyNodeShowsHeadingsAndTheProgressGoes();
    void sortCommands_data();
    void sortCommands();
    void rowAddedAfterASortGoesToItsPlace();
    void routeSortFollowsTheRouteColumn_data();
    void routeSortFollowsTheRouteColumn();
    void menusAndTheirHints();
    void deleteKeyDeletesTheFirstSelectedRow();
    void menuDeleteTargetsTheRowOfTheMenu();
    void rightClickOnTheHeadingsOpensTheBackgroundMenu();
    void enterAndDoubleClickOpenThePerformanceAndMarkTheRow();
    void commandsGoToTheOpener_data();
    void commandsGoToTheOpener();
    void acceleratorsGoToTheOpener();
    void notificationsKeepEveryWindowRight();
    void routeEditUpdatesEveryWindow();
    void distanceUnitChangeUpdatesEveryWindow();
    void missingRouteIsReportedAndClosesTheWindow();
    void windowRemembersItsPlace();

private:
    QMenu* openMenuAt(PerformancesFrame* frame, const QPoint& viewportPos);
    QMenu* openRowMenu(PerformancesFrame* frame, std::uint32_t record);
    QMenu* openBackgroundMenu(PerformancesFrame* frame);
    void runFromMenu(QMenu* menu, int command);
};

// Fixes the locale for the whole run. Expected texts such as "4/2/98", "6.6" and "March 1998"
// would otherwise vary with the settings of the machine.
void TestPerformancesFrame::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Runs before each data row as well as each plain test, so a test may delete or overwrite records
// without spoiling the numbers the next one expects.
void TestPerformancesFrame::init()
{
    setUp();
}

// Qt Test calls this after a failed test too, so the teardown does not depend on how far the test
// came.
void TestPerformancesFrame::cleanup()
{
    tearDown();
}

// Sends the menu request straight to the viewport of the list, giving the position in viewport and
// in screen coordinates. sendEvent returns when the event has been handled, so the menu has to be
// shown without blocking to be found here. The result is null when no popup is open or the popup
// is not a QMenu, and the tests check for that.
QMenu* TestPerformancesFrame::openMenuAt(PerformancesFrame* frame, const QPoint& viewportPos)
{
    QWidget* viewport = frame->view()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, viewportPos, viewport->mapToGlobal(viewportPos));
    QApplication::sendEvent(viewport, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The record must be listed in this window, as its row is dereferenced at once. The click lands in
// the middle of column 1, well inside the row.
QMenu* TestPerformancesFrame::openRowMenu(PerformancesFrame* frame, std::uint32_t record)
{
    const int row = *frame->model()->findRecord(record);
    return openMenuAt(frame, frame->view()->visualRect(frame->model()->index(row, 1)).center());
}

// Aims half way across and four pixels above the bottom edge. That is background as long as the
// rows end above it, which holds for the handful of rows in the fixture; with a list that fills
// the viewport the point would lie on a row.
QMenu* TestPerformancesFrame::openBackgroundMenu(PerformancesFrame* frame)
{
    const QRect area = frame->view()->viewport()->rect();
    return openMenuAt(frame, QPoint(area.width() / 2, area.bottom() - 4));
}

// Runs a command as if picked from an open menu. A failed check returns from this helper alone:
// the test is marked as failed, but the code after the call still runs.
void TestPerformancesFrame::runFromMenu(QMenu* menu, int command)
{
    QVERIFY(menu);
    // The search reaches into submenus: SortByTime is found from the background menu although it
    // sits under S&ort.
    QAction* action = findAction(menu, command);
    QVERIFY2(action, qPrintable(QString::number(command)));
    // trigger() runs the command but does not hide the popup as a real click would, so the menu is
    // closed by hand. Left open, it would still be the active popup when the next menu is looked
    // up.
    action->trigger();
    menu->close();
}

void TestPerformancesFrame::eachNodeListsItsPerformancesNewestFirst_data()
{
    // A column type must be known to the meta-type system, which is why DateKey is declared as a
    // metatype at the top.
    QTest::addColumn<DateKey>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Records>("records");

    // Record 3 is deleted and never listed.
    QTest::newRow("all years") << kAllYears << QStringLiteral("Performances for All years") << Records{7, 4, 2, 1, 5, 6, 0};
    // Record 4 is of April and 2, 1 and 5 are of March, listed as one run. Records 6 and 0 belong
    // to 1997 and 7 to a later year, so they stay out.
    QTest::newRow("a year") << k1998 << QStringLiteral("Performances for 1998") << Records{4, 2, 1, 5};
    QTest::newRow("another year") << k1997 << QStringLiteral("Performances for 1997") << Records{6, 0};
    QTest::newRow("a month") << kMarch1998 << QStringLiteral("Performances for March 1998") << Records{2, 1, 5};
    QTest::newRow("a month of one") << kApril1998 << QStringLiteral("Performances for April 1998") << Records{4};
}

void TestPerformancesFrame::eachNodeListsItsPerformancesNewestFirst()
{
    QFETCH(DateKey, key);
    QFETCH(QString, title);
    QFETCH(Records, records);

    PerformancesFrame* frame = open(key);
    QCOMPARE(frame->windowTitle(), title);
    QCOMPARE(listed(frame), records);
    // Closing the window deletes it, so a test that closes one must hold it in a QPointer to look
    // at it afterwards.
    QVERIFY(frame->testAttribute(Qt::WA_DeleteOnClose));
}

void TestPerformancesFrame::rowsShowTheirTexts()
{
    PerformancesFrame* frame = open(kAllYears);
    QHeaderView* header = frame->view()->horizontalHeader();
    QCOMPARE(header->count(), 6);
    // The headings are given in column order. The distance heading carries the unit, which is
    // kilometres in a fresh fixture.
    const QStringList headings{QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Distance (km)"), QStringLiteral("Pace"),
                               QStringLiteral("Route"), QStringLiteral("Route Description")};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(frame->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
    // The heading that names the unit is shown whole.
    QVERIFY(header->sectionSize(PerformancesModel::DistanceColumn) >= header->sectionSizeHint(PerformancesModel::DistanceColumn));

    // Expected texts of one record, in the same column order as the headings.
    struct Expected {
        std::uint32_t record;
        const char* texts[6];
    };
    // The pace unit belongs to the route. Hill shows kph: 5 km in 0:45:10 (2710 s) is 6.6. Lake
    // shows mph: 10 km in 0:52:00 is 11.5 kph, or 7.2 mph. River shows minutes and seconds a mile:
    // 3.1 km is 1.93 miles, so 0:25:30 gives 13:14 and 10:00:00 gives 311:29.
    const Expected expected[] = {
        {4, {"4/2/98", "10:00:00", "3.1", "311:29", "River", "Along the river"}},
        {2, {"3/20/98", "0:45:10", "5", "6.6", "Hill", "Up the hill and back"}},
        {0, {"11/2/97", "0:52:00", "10", "7.2", "Lake", "Round the lake"}},
        {6, {"12/31/97", "0:25:30", "3.1", "13:14", "River", "Along the river"}},
    };
    // Cells are looked up by record number, so this check does not depend on the order of the
    // rows.
    for (const Expected& row : expected) {
        for (int c = 0; c < 6; ++c)
            QCOMPARE(cell(frame, row.record, c), QLatin1String(row.texts[c]));
    }
}

void TestPerformancesFrame::emptyNodeShowsHeadingsAndTheProgressGoes()
{
    // No record is of May 1998. Passing false gets the window back while it is still loading,
    // which the checks on the progress bar need.
    PerformancesFrame* frame = open(DateKeys::monthKey(1998, 5), false);
    auto* progress = frame->findChild<QProgressBar*>();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QVERIFY(progress->text().startsWith(QStringLiteral("Loading performances...")));
    // wait() counts a signal that arrives while it waits, so nothing that runs the event loop may
    // come between opening the window and this point.
    QSignalSpy filled(frame, &PerformancesFrame::loadFinished);
    QVERIFY(filled.wait());
    QVERIFY(!progress->isVisible());
    QCOMPARE(frame->model()->rowCount(), 0);
    // The headings must survive an empty list, since they do not come from rows.
    QCOMPARE(frame->view()->horizontalHeader()->count(), 6);
    QCOMPARE(frame->windowTitle(), QStringLiteral("Performances for May 1998"));
}

void TestPerformancesFrame::sortCommands_data()
{
    // Commands travel as plain int, because QFETCH must name exactly the type the column was added
    // with.
    QTest::addColumn<int>("command");
    QTest::addColumn<Records>("records");

    // Oldest first is the exact reverse of the order a window starts with.
    QTest::newRow("date") << int(Commands::SortByDate) << Records{0, 6, 5, 1, 2, 4, 7};
    QTest::newRow("date descending") << int(Commands::SortByDateDescending) << Records{7, 4, 2, 1, 5, 6, 0};
    // Times as numbers of seconds: 9:05:00 before 10:00:00. The two of 0:52:00 keep their order.
    QTest::newRow("time") << int(Commands::SortByTime) << Records{6, 2, 1, 0, 7, 5, 4};
    // Hill before Lake before River; on one route by time.
    QTest::newRow("route") << int(Commands::SortByRoute) << Records{2, 1, 7, 0, 5, 6, 4};
}

void TestPerformancesFrame::sortCommands()
{
    QFETCH(int, command);
    QFETCH(Records, records);

    // A window of all years lists records of every route in the fixture, so each sort has
    // something to move.
    PerformancesFrame* frame = open(kAllYears);
    QMenu* menu = openBackgroundMenu(frame);
    runFromMenu(menu, command);
    // The rows are compared right after the trigger, so the sort must be finished when the command
    // returns.
    QCOMPARE(listed(frame), records);
    // The sort is not kept: a new window starts newest first.
    PerformancesFrame* another = open(kAllYears);
    QCOMPARE(listed(another), (Records{7, 4, 2, 1, 5, 6, 0}));
}

// A sort stays in force for rows that arrive later: a saved performance is inserted where the
// current order wants it, not at the end or by date.
void TestPerformancesFrame::rowAddedAfterASortGoesToItsPlace()
{
    PerformancesFrame* frame = open(kAllYears);
    runFromMenu(openBackgroundMenu(frame), Commands::SortByTime);
    // The date is given as day, month, year, then come the route number and the time. The index -1
    // stores a new record and the call returns its number.
    const std::uint32_t added = m_store->savePerformance(performanceOn({10, 3, 1998}, 1, {0, 30, 0}), -1);
    // 0:30:00 falls between record 6 with 0:25:30 and record 2 with 0:45:10.
    QCOMPARE(listed(frame), (Records{6, added, 2, 1, 0, 7, 5, 4}));

    runFromMenu(openBackgroundMenu(frame), Commands::SortByRoute);
    const std::uint32_t onHill = m_store->savePerformance(performanceOn({11, 3, 1998}, 0, {0, 50, 0}), -1);
    // On Hill 0:50:00 goes between 0:45:10 and 0:52:00. The earlier addition now leads the Lake
    // group, as its 0:30:00 is less than the 0:52:00 of record 0.
    QCOMPARE(listed(frame), (Records{2, onHill, 1, 7, added, 0, 5, 6, 4}));
}

void TestPerformancesFrame::routeSortFollowsTheRouteColumn_data()
{
    QTest::addColumn<bool>("byHeading");
    // Both ways to ask for the sort run against the same expected list, so menu and heading cannot
    // drift apart.
    QTest::newRow("Sort > Route") << false;
    QTest::newRow("a click on the Route heading") << true;
}

void TestPerformancesFrame::routeSortFollowsTheRouteColumn()
{
    QFETCH(bool, byHeading);
    // Lake is renamed "Aqueduct" and a route named in small letters, with no description, is added.
    RouteRecord record;
    // Route 1 is Lake. Giving its number overwrites that route, while std::nullopt further down
    // adds a new one.
    record.setNameText(QStringLiteral("Aqueduct"));
    record.distance = 10.0f;
    record.setDescriptionText(QStringLiteral("Round the lake"));
    QCOMPARE(m_store->saveRoute(record, quint16{1}).outcome, LogStore::RouteSave::Outcome::Saved);
    record.setNameText(QStringLiteral("alley"));
    record.setDescriptionText(QString());
    const LogStore::RouteSave alley = m_store->saveRoute(record, std::nullopt);
    QCOMPARE(alley.outcome, LogStore::RouteSave::Outcome::Saved);
    // The store hands out the number of the new route, so it is taken from the result of the save.
    m_store->savePerformance(performanceOn({5, 5, 1998}, alley.route.number, {0, 33, 0}), -1);

    PerformancesFrame* frame = open(kAllYears);
    if (byHeading) {
        QHeaderView* header = frame->view()->horizontalHeader();
        const int column = PerformancesModel::RouteColumn;
        // Clicks the middle of the section, because a press close to its edge would start a column
        // resize. Positions are relative to the viewport of the header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
        QCOMPARE(header->sortIndicatorSection(), column);
    } else {
        runFromMenu(openBackgroundMenu(frame), Commands::SortByRoute);
    }
    // Collects name and time as displayed, so the test judges the order the user reads and not the
    // numbers of routes or records.
    QStringList shown;
    for (int r = 0; r < frame->model()->rowCount(); ++r)
        shown << frame->model()->index(r, PerformancesModel::RouteColumn).data().toString() + QLatin1Char(' ')
                     + frame->model()->index(r, PerformancesModel::TimeColumn).data().toString();
    // By the names as shown, byte by byte (capitals first), then by time.
    QCOMPARE(shown, (QStringList{"Aqueduct 0:52:00", "Aqueduct 9:05:00", "Hill 0:45:10", "Hill 0:52:00", "Hill 1:02:03",
                                 "River 0:25:30", "River 10:00:00", "alley 0:33:00"}));
    // Row 7 is the last of the eight, the one on "alley". Its route has no description, so the
    // cell must stay empty.
    QVERIFY(frame->model()->index(7, PerformancesModel::DescriptionColumn).data().toString().isEmpty());
}

void TestPerformancesFrame::menusAndTheirHints()
{
    PerformancesFrame* frame = open(kAllYears);
    // The standing hint is an ordinary label in the status bar, while the hints of menu entries
    // are temporary messages. The two are read in different ways below.
    auto* defaultText = frame->statusBar()->findChild<QLabel*>();
    QVERIFY(defaultText);
    QCOMPARE(defaultText->text(), QStringLiteral("Click right mouse button for context menu"));

    QMenu* background = openBackgroundMenu(frame);
    QVERIFY(background);
    QStringList texts;
    for (QAction* action : background->actions())
        texts << action->text();
    // The empty strings are separators. The part after a tab is the shortcut as the menu displays
    // it.
    QCOMPARE(texts, QStringList({QStringLiteral("&Create"), QStringLiteral("S&ort"), QStringLiteral("&Summary"), QStringLiteral("&Graph"),
                                 QString(), QStringLiteral("&Undo\tCtrl+Z"), QStringLiteral("Re&do\tCtrl+Shift+Z"), QString(),
                                 QStringLiteral("&Export CSV..."), QStringLiteral("&Import CSV..."), QString(),
                                 QStringLiteral("&Filter...\tCtrl+F")}));
    // Making an entry active stands in for hovering over it, which is what brings up its hint.
    background->setActiveAction(findAction(background, Commands::SortMenu));
    QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Show Sort menu"));
    QMenu* sort = findAction(background, Commands::SortMenu)->menu();
    // The submenu is opened by hand. Where it appears does not matter, so it takes the position of
    // its parent.
    sort->popup(background->pos());
    sort->setActiveAction(findAction(sort, Commands::SortByTime));
    QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Sort performances by time"));
    sort->close();
    background->close();
    // Once the menus are closed no hint may linger, or it would go on covering the standing text.
    QVERIFY(frame->statusBar()->currentMessage().isEmpty());

    QMenu* rowMenu = openRowMenu(frame, 5);
    // Comparing with the earlier pointer makes sure that a different menu came up for the row.
    QVERIFY(rowMenu && rowMenu != background);
    texts.clear();
    for (QAction* action : rowMenu->actions())
        texts << action->text();
    // A row offers commands for that performance and its route, while sorting, summaries and
    // import are left to the background menu.
    QCOMPARE(texts, QStringList({QStringLiteral("&Route"), QStringLiteral("Create &Another"), QStringLiteral("&Delete\tDel")}));
    rowMenu->setActiveAction(findAction(rowMenu, Commands::DeletePerformance));
    QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Delete the currently selected performance"));
    rowMenu->setActiveAction(findAction(rowMenu, Commands::CreateAnother));
    QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Create another performance with same route as selected"));
    rowMenu->close();
    QVERIFY(frame->statusBar()->currentMessage().isEmpty());
    // QStatusBar hides its ordinary widgets during a temporary message, so a visible label shows
    // that the standing hint is back.
    QVERIFY(defaultText->isVisible());
}

// Delete takes one row even when several are selected, and it picks by position in the list, not
// by the order of selecting. The March window is open as well, to see that the deletion reaches
// it.
void TestPerformancesFrame::deleteKeyDeletesTheFirstSelectedRow()
{
    PerformancesFrame* frame = open(kAllYears);
    PerformancesFrame* march = open(kMarch1998);
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));

    // Nothing selected and no row current: Delete does nothing.
    frame->view()->setCurrentIndex({});
    // With neither a selection nor a current row there is no target, so the seven rows stay.
    QTest::keyClick(frame->view(), Qt::Key_Delete);
    QCOMPARE(listed(frame).size(), 7);

    // Rows 4 (record 5) and 2 (record 2) selected: the first selected row is row 2.
    QItemSelectionModel* selection = frame->view()->selectionModel();
    // Row 4 is selected before row 2 on purpose: a rule that took the row selected first would
    // delete record 5 and fail below.
    selection->select(frame->model()->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(frame->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Must exist before the key is pressed, so that it catches a message box raised by the
    // deletion. The list staying empty shows that Delete asks for no confirmation.
    const MessageBoxCloser boxes;
    QTest::keyClick(frame->view(), Qt::Key_Delete);
    QVERIFY(boxes.boxes().empty());
    // A deleted record can still be read from the file: it is marked and not removed, which is why
    // the count stays at 8.
    QVERIFY(m_store->performances()->read(2).isDeleted());
    QVERIFY(!m_store->performances()->read(5).isDeleted());
    QCOMPARE(listed(frame), (Records{7, 4, 1, 5, 6, 0}));
    QCOMPARE(listed(march), (Records{1, 5}));
    // Indexes stay: the other records are where they were.
    QCOMPARE(m_store->performances()->count(), 8u);
}

// The row under the menu wins over the selection. Row 0, record 7, is selected, yet the menu was
// opened on record 6, and that one goes.
void TestPerformancesFrame::menuDeleteTargetsTheRowOfTheMenu()
{
    PerformancesFrame* frame = open(kAllYears);
    frame->view()->selectionModel()->select(frame->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    runFromMenu(openRowMenu(frame, 6), Commands::DeletePerformance);
    QVERIFY(m_store->performances()->read(6).isDeleted());
    QVERIFY(!m_store->performances()->read(7).isDeleted());
    QCOMPARE(listed(frame), (Records{7, 4, 2, 1, 5, 0}));
}

void TestPerformancesFrame::rightClickOnTheHeadingsOpensTheBackgroundMenu()
{
    PerformancesFrame* frame = open(kAllYears);
    // The headings are no row: a click there reaches the view in its own coordinates, where the
    // first rows would lie under the headings if they were taken as the list's.
    QHeaderView* headings = frame->view()->horizontalHeader();
    const QPoint at(headings->viewport()->width() / 2, headings->viewport()->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, headings->viewport()->mapToGlobal(at));
    QApplication::sendEvent(headings->viewport(), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // The sort entry marks the background menu and the delete entry the row menu, so the two
    // checks tell them apart.
    QVERIFY(findAction(menu, Commands::SortMenu));
    QVERIFY(!findAction(menu, Commands::DeletePerformance));
    // The menu opens where the mouse is.
    QCOMPARE(menu->pos(), headings->viewport()->mapToGlobal(at));
    menu->close();
}

void TestPerformancesFrame::enterAndDoubleClickOpenThePerformanceAndMarkTheRow()
{
    PerformancesFrame* frame = open(kAllYears);
    QTableView* view = frame->view();
    // Asks the model for the font by record number, so the same check works after a sort has moved
    // the row. The record has to be listed.
    const auto fontOf = [frame](std::uint32_t record) {
        return frame->model()->data(frame->model()->index(*frame->model()->findRecord(record), 0), Qt::FontRole).value<QFont>();
    };
    view->setFocus();
    view->setCurrentIndex(frame->model()->index(*frame->model()->findRecord(1), 0));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(m_opener.requests.size(), std::size_t{1});
    // This refers to an element inside the request list. It must not be used after the
    // double-click below, which adds a request and may move the elements.
    const WindowRequest& opened = m_opener.requests.back();
    QCOMPARE(opened.kind, WindowRequest::Kind::PerformanceDialog);
    // Opening an existing performance passes its record number and leaves the route unset; the
    // route is used for the commands that start from a route.
    QCOMPARE(opened.performanceIndex, qint64{1});
    QVERIFY(!opened.route);
    QCOMPARE(opened.owner, frame);
    QVERIFY(fontOf(1).bold());
    QVERIFY(!fontOf(2).bold());

    const QRect rect = view->visualRect(frame->model()->index(*frame->model()->findRecord(5), 1));
    // A double-click as the mouse makes it: press, release, then the double-click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    // The count goes from 1 to 2: the single click before adds no request and the double-click
    // adds exactly one.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(m_opener.requests.size(), std::size_t{2});
    QCOMPARE(m_opener.requests.back().performanceIndex, qint64{5});

    // The emphasis stays when the row moves and when the performance is saved again.
    runFromMenu(openBackgroundMenu(frame), Commands::SortByTime);
    // The index 1 overwrites record 1 with a new date and time. The sort before took it from row 3
    // to row 2 and record 5 from row 4 to row 5, so bold has to follow the record and not the row.
    m_store->savePerformance(performanceOn({16, 3, 1998}, 0, {0, 51, 0}), 1);
    QVERIFY(fontOf(1).bold());
    QVERIFY(fontOf(5).bold());
}

// Lists which request each command must produce. Row commands carry the route of that row;
// background commands carry none.
void TestPerformancesFrame::commandsGoToTheOpener_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("onRow");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withRoute");

    using Kind = WindowRequest::Kind;
    QTest::newRow("open route") << int(Commands::OpenRoute) << true << static_cast<int>(Kind::RouteDialog) << true;
    QTest::newRow("graph route times") << int(Commands::GraphRouteTimes) << true << static_cast<int>(Kind::RouteGraph) << true;
    // Create Another asks for a performance dialog with a route but no record, so the dialog
    // starts a new performance on that route.
    QTest::newRow("create another") << int(Commands::CreateAnother) << true << static_cast<int>(Kind::PerformanceDialog) << true;
    QTest::newRow("create route") << int(Commands::CreateRoute) << false << static_cast<int>(Kind::RouteDialog) << false;
    QTest::newRow("create performance") << int(Commands::CreatePerformance) << false << static_cast<int>(Kind::PerformanceDialog) << false;
    QTest::newRow("route summary") << int(Commands::RouteSummary) << false << static_cast<int>(Kind::RouteSummary) << false;
    QTest::newRow("date summary") << int(Commands::DateSummary) << false << static_cast<int>(Kind::DateSummary) << false;
    QTest::newRow("weight graph") << int(Commands::WeightGraph) << false << static_cast<int>(Kind::WeightGraph) << false;
    QTest::newRow("heart rate graph") << int(Commands::HeartRateGraph) << false << static_cast<int>(Kind::HeartRateGraph) << false;
}

void TestPerformancesFrame::commandsGoToTheOpener()
{
    QFETCH(int, command);
    QFETCH(bool, onRow);
    QFETCH(int, kind);
    QFETCH(bool, withRoute);

    PerformancesFrame* frame = open(k1998);
    // Record 4 is on River, route 2.
    runFromMenu(onRow ? openRowMenu(frame, 4) : openBackgroundMenu(frame), command);
    QCOMPARE(m_opener.requests.size(), std::size_t{1});
    const WindowRequest& request = m_opener.requests.front();
    QCOMPARE(static_cast<int>(request.kind), kind);
    // The request carries the date key of the window it came from, here 1998 and not the date of
    // the row.
    QCOMPARE(request.key, k1998);
    QCOMPARE(request.route, withRoute ? std::optional<quint16>(2) : std::nullopt);
    // -1 means that no existing performance is meant.
    QCOMPARE(request.performanceIndex, qint64{-1});
    QCOMPARE(request.owner, frame);
    // Asking for another window leaves the list as it was, with the four records of 1998.
    QCOMPARE(listed(frame).size(), 4);
}

void TestPerformancesFrame::acceleratorsGoToTheOpener()
{
    PerformancesFrame* frame = open(kAllYears);
    frame->activateWindow();
    // Window-wide shortcuts are matched for the active window, so the keys must wait until the
    // frame is active.
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame->view(), Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(frame->view(), Qt::Key_R, Qt::AltModifier);
    QTest::keyClick(frame->view(), Qt::Key_F3);
    // Three keys are pressed but two requests are expected: F3 must ask for nothing.
    QCOMPARE(m_opener.requests.size(), std::size_t{2});
    QCOMPARE(m_opener.requests[0].kind, WindowRequest::Kind::PerformanceDialog);
    QVERIFY(!m_opener.requests[0].route);
    QCOMPARE(m_opener.requests[1].kind, WindowRequest::Kind::RouteDialog);
    QVERIFY(!m_opener.requests[1].route);
}

// Five windows with overlapping dates stay open while records are added, moved and deleted. After
// each change a window must gain, lose or reorder rows by its own key, without being opened again.
void TestPerformancesFrame::notificationsKeepEveryWindowRight()
{
    PerformancesFrame* all = open(kAllYears);
    PerformancesFrame* year = open(k1998);
    PerformancesFrame* march = open(kMarch1998);
    PerformancesFrame* april = open(kApril1998);
    PerformancesFrame* earlier = open(k1997);

    // A new performance in March 1998 joins the windows of all years, 1998 and March, in place.
    const std::uint32_t added = m_store->savePerformance(performanceOn({10, 3, 1998}, 1, {0, 40, 0}), -1);
    // New records go at the end. The deleted record 3 keeps its number, which is not handed out
    // again.
    QCOMPARE(added, 8u);
    QCOMPARE(listed(all), (Records{7, 4, 2, 1, 8, 5, 6, 0}));
    QCOMPARE(listed(year), (Records{4, 2, 1, 8, 5}));
    QCOMPARE(listed(march), (Records{2, 1, 8, 5}));
    QCOMPARE(listed(april), (Records{4}));
    QCOMPARE(listed(earlier), (Records{6, 0}));

    // Moved from 15 March to 5 April: it leaves March, joins April, moves within 1998 and all years.
    m_store->savePerformance(performanceOn({5, 4, 1998}, 0, {0, 48, 0}), 1);
    // Record 1 now dates from 5 April, so it leaves March and stands ahead of record 4 of 2 April
    // wherever both are listed.
    QCOMPARE(listed(march), (Records{2, 8, 5}));
    QCOMPARE(listed(april), (Records{1, 4}));
    QCOMPARE(listed(year), (Records{1, 4, 2, 8, 5}));
    QCOMPARE(listed(all), (Records{7, 1, 4, 2, 8, 5, 6, 0}));
    // A moved row must also be read afresh, so the new time and date are checked along with the
    // order.
    QCOMPARE(cell(all, 1, PerformancesModel::TimeColumn), QStringLiteral("0:48:00"));
    QCOMPARE(cell(april, 1, PerformancesModel::DateColumn), QStringLiteral("4/5/98"));

    // Moved out of 1998 altogether.
    m_store->savePerformance(performanceOn({5, 6, 1997}, 2, {0, 30, 0}), 8);
    QCOMPARE(listed(year), (Records{1, 4, 2, 5}));
    // 5 June is earlier than 2 November and 31 December, so record 8 comes last in 1997.
    QCOMPARE(listed(earlier), (Records{6, 0, 8}));
    QCOMPARE(cell(earlier, 8, PerformancesModel::DescriptionColumn), QStringLiteral("Along the river"));

    // A delete removes the row from every window that shows it.
    m_store->deletePerformance(4);
    // Three changes lie behind this list: record 1 moved up, 8 moved down into 1997, and 4 is
    // gone.
    QCOMPARE(listed(all), (Records{7, 1, 2, 5, 6, 0, 8}));
    QCOMPARE(listed(year), (Records{1, 2, 5}));
    QCOMPARE(listed(april), (Records{1}));
    QCOMPARE(listed(march), (Records{2, 5}));

    // A performance of another year touches only the window of all years.
    m_store->savePerformance(performanceOn({1, 1, 2001}, 0, {0, 40, 0}), -1);
    // The deletion of record 4 freed no number, so this one becomes 9. Its date is the newest in
    // the log, which puts it first.
    QCOMPARE(listed(all).front(), 9u);
    QCOMPARE(listed(year), (Records{1, 2, 5}));
    QCOMPARE(listed(earlier), (Records{6, 0, 8}));
}

// Distance, pace and description are shown from the route, so saving a route must refresh the rows
// of its performances although no performance changed.
void TestPerformancesFrame::routeEditUpdatesEveryWindow()
{
    PerformancesFrame* all = open(kAllYears);
    PerformancesFrame* march = open(kMarch1998);
    PerformancesFrame* earlier = open(k1997);

    RouteRecord hill;
    hill.setNameText(QStringLiteral("Hill"));
    hill.distance = 6.0f;
    hill.rating = 'A';
    hill.setDescriptionText(QStringLiteral("Up the steeper hill"));
    hill.paceUnits = 0;
    // Overwrites route 0, which records 1, 2 and 7 are on. The 1997 window lists no performance on
    // it.
    QCOMPARE(m_store->saveRoute(hill, quint16{0}).outcome, LogStore::RouteSave::Outcome::Saved);

    // Record 2: 6 km in 0:45:10 is 8.0 kph; record 7 in 1:02:03 is 5.8 kph.
    for (PerformancesFrame* frame : {all, march}) {
        QCOMPARE(cell(frame, 2, PerformancesModel::DistanceColumn), QStringLiteral("6"));
        QCOMPARE(cell(frame, 2, PerformancesModel::PaceColumn), QStringLiteral("8.0"));
        QCOMPARE(cell(frame, 2, PerformancesModel::DescriptionColumn), QStringLiteral("Up the steeper hill"));
        QCOMPARE(cell(frame, 2, PerformancesModel::RouteColumn), QStringLiteral("Hill"));
    }
    // Record 7 is not in the March window, so it is checked in the one for all years.
    QCOMPARE(cell(all, 7, PerformancesModel::PaceColumn), QStringLiteral("5.8"));
    // Rows of other routes keep their texts.
    QCOMPARE(cell(all, 0, PerformancesModel::DistanceColumn), QStringLiteral("10"));
    QCOMPARE(cell(earlier, 6, PerformancesModel::DescriptionColumn), QStringLiteral("Along the river"));
}

// The stored distances are plain numbers, and the unit says how to read them. Changing it alters
// paces and the heading but no distance.
void TestPerformancesFrame::distanceUnitChangeUpdatesEveryWindow()
{
    QVERIFY(m_store->setDistanceUnit(DistanceUnit::Kilometres));
    PerformancesFrame* all = open(kAllYears);
    PerformancesFrame* march = open(kMarch1998);
    // Record 2: Hill, 5 in 0:45:10 shown in kph; record 0: Lake, 10 in 0:52:00 shown in mph.
    QCOMPARE(cell(march, 2, PerformancesModel::PaceColumn), QStringLiteral("6.6"));
    QCOMPARE(cell(all, 0, PerformancesModel::PaceColumn), QStringLiteral("7.2"));

    // Created after the first setDistanceUnit, so it counts just the changes that follow.
    QSignalSpy changed(m_store.get(), &LogStore::distanceUnitChanged);
    QVERIFY(m_store->setDistanceUnit(DistanceUnit::Miles));
    QCOMPARE(changed.size(), 1);
    // 5 miles is 8.05 km, and in 0:45:10 that makes 10.7 kph. Lake shows mph, so its 10 miles in
    // 0:52:00 give 11.5 with no conversion.
    for (PerformancesFrame* frame : {all, march})
        QCOMPARE(cell(frame, 2, PerformancesModel::PaceColumn), QStringLiteral("10.7"));
    QCOMPARE(cell(all, 0, PerformancesModel::PaceColumn), QStringLiteral("11.5"));
    // The distances themselves are not converted; their heading names the unit they now mean.
    QCOMPARE(cell(all, 0, PerformancesModel::DistanceColumn), QStringLiteral("10"));
    for (PerformancesFrame* frame : {all, march})
        QCOMPARE(frame->view()->model()->headerData(PerformancesModel::DistanceColumn, Qt::Horizontal).toString(), QStringLiteral("Distance (mi)"));

    // Storing the unit already set tells nobody.
    QVERIFY(m_store->setDistanceUnit(DistanceUnit::Miles));
    QCOMPARE(changed.size(), 1);
    // Changing back must restore the first paces, which shows that the distances were left alone.
    QVERIFY(m_store->setDistanceUnit(DistanceUnit::Kilometres));
    QCOMPARE(cell(all, 0, PerformancesModel::PaceColumn), QStringLiteral("7.2"));
}

void TestPerformancesFrame::missingRouteIsReportedAndClosesTheWindow()
{
    // The fixture has no route 42. The record is saved before the window opens, so the load itself
    // runs into the missing route.
    m_store->savePerformance(performanceOn({1, 6, 1998}, 42, {0, 40, 0}), -1);
    const MessageBoxCloser boxes;
    // The frame closes and deletes itself, hence the QPointer. With false the call does not wait
    // for a load that cannot finish normally.
    QPointer<PerformancesFrame> frame = open(kAllYears, false);
    // Keeps the event loop running until the window is gone, or fails after a time limit.
    QTRY_VERIFY(frame.isNull());
    QCOMPARE(boxes.boxes().size(), std::size_t{1});
    QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Whoa!"));
    QCOMPARE(boxes.boxes()[0].text, QStringLiteral("Couldn't find a route in the routes file"));
    // Plain text keeps characters in the message from being taken as markup.
    QCOMPARE(boxes.boxes()[0].format, Qt::PlainText);

    // Windows that do not list the performance fill as usual.
    PerformancesFrame* year = open(k1997);
    QCOMPARE(listed(year), (Records{6, 0}));
    QCOMPARE(boxes.boxes().size(), std::size_t{1});
}

// The place is shared between nodes: a window for all years stores it and one for 1998 picks it
// up.
void TestPerformancesFrame::windowRemembersItsPlace()
{
    QPointer<PerformancesFrame> first = open(kAllYears);
    first->resize(700, 333);
    first->move(40, 60);
    // Taken after resizing and before closing, since the window no longer exists afterwards.
    const QRect placed = first->geometry();
    first->close();
    // The first window must be gone before the second is opened, so that whatever it stores on
    // closing is there to be read.
    QTRY_VERIFY(first.isNull());
    PerformancesFrame* second = open(k1998);
    QCOMPARE(second->size(), placed.size());
}

// Supplies main() with a QApplication, which the widgets need. The class is declared in a .cpp, so
// its moc output is included below.
QTEST_MAIN(TestPerformancesFrame)
#include "tst_performancesframe.moc"
