// The performances window from the keyboard and the headings, offscreen: a click on a heading
// sorts, Delete twice deletes two rows, Delete and Enter act on one row, the menu key opens the menu of the current row, and
// keys pressed while the list fills keep the rows in view.

#include "data/logstore.h"
#include "data/performancesfile.h"
#include "loggenerator.h"
#include "performancestestkit.h"
#include "resources/commands.h"
#include "windowtestkit.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QtTest>

using namespace PerformancesTestKit;

// Drives the window by the keyboard and by clicks on its headings, and checks which record each
// action hits. Most tests put the current row or the selection in a known state, send a key, and
// then look at the store, the request list or the open menu. The rule behind them is that Delete,
// Enter and the menu key agree on one row, and that this row stays sensible when the list changes
// under it. The last test builds its own large log, because the load has to be still running while
// keys are pressed.
class TestPerformancesKeys final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void headingClickSorts_data();
    void headingClickSorts();
    void deleteTwiceDeletesTwoRows();
    void deleteOnTheLastRowSelectsTheNewLastRow();
    void deleteAndEnterActOnTheSameRow_data();
    void deleteAndEnterActOnTheSameRow();
    void menuKeyOpensTheMenuOfTheCurrentRow_data();
    void menuKeyOpensTheMenuOfTheCurrentRow();
    void menuKeyWithNoCurrentRowOpensTheBackgroundMenu();
    void keysDuringAFillKeepTheRowsInView();

private:
    void clickHeading(PerformancesFrame* frame, int column);
    /** The menu key as the window system hands it on: a keyboard menu request to the focus widget. */
    static void pressMenuKey(QWidget* focus, int key, Qt::KeyboardModifiers modifiers);
};

// Shift+F10 is sent as a key press and nothing more. For the menu key the press alone is not
// enough, so a keyboard context menu event follows, as a window system would send it.
void TestPerformancesKeys::pressMenuKey(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Menu) {
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        return;
    }
    QTest::keyClick(focus, Qt::Key_Menu, modifiers);
    // A keyboard request has no mouse position, so the centre of the cursor rectangle of the focus
    // widget is used.
    const QPoint pos = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, focus->mapToGlobal(pos), modifiers);
    QApplication::sendEvent(focus, &event);
}

void TestPerformancesKeys::initTestCase()
{
    // The same fixed locale for the whole run, so texts do not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPerformancesKeys::init()
{
    setUp();
}

void TestPerformancesKeys::cleanup()
{
    tearDown();
}

// Clicks the middle of the section: near an edge the press would start a resize and not a sort.
void TestPerformancesKeys::clickHeading(PerformancesFrame* frame, int column)
{
    QHeaderView* header = frame->view()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// A row gives the columns to click in turn, the records expected afterwards, and the column and
// direction the arrow must show.
void TestPerformancesKeys::headingClickSorts_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<Records>("records");
    QTest::addColumn<int>("indicatorColumn");
    QTest::addColumn<int>("indicatorOrder");

    const int date = PerformancesModel::DateColumn;
    const int asc = Qt::AscendingOrder;
    const int desc = Qt::DescendingOrder;
    const Records newestFirst{7, 4, 2, 1, 5, 6, 0};
    // The list starts newest first: the first click on Date turns it round, the next back.
    QTest::newRow("date") << QList<int>{date} << Records{0, 6, 5, 1, 2, 4, 7} << date << asc;
    QTest::newRow("date twice") << QList<int>{date, date} << newestFirst << date << desc;
    // Records 1 and 0 both took 0:52:00 and keep the order they had, newest first.
    QTest::newRow("time") << QList<int>{int(PerformancesModel::TimeColumn)} << Records{6, 2, 1, 0, 7, 5, 4}
                          << int(PerformancesModel::TimeColumn) << asc;
    // The route column sorts by route, as the menu's Route does.
    QTest::newRow("route") << QList<int>{int(PerformancesModel::RouteColumn)} << Records{2, 1, 7, 0, 5, 6, 4}
                           << int(PerformancesModel::RouteColumn) << asc;
    // Distance, pace and description have no sort: nothing moves and the arrow stays on the order in force.
    QTest::newRow("distance") << QList<int>{int(PerformancesModel::DistanceColumn)} << newestFirst << date << desc;
    QTest::newRow("description") << QList<int>{int(PerformancesModel::DescriptionColumn)} << newestFirst << date << desc;
    // After a sort by time, a click on Pace changes neither the rows nor the arrow, which stays on
    // Time.
    QTest::newRow("time then pace") << QList<int>{int(PerformancesModel::TimeColumn), int(PerformancesModel::PaceColumn)}
                                    << Records{6, 2, 1, 0, 7, 5, 4} << int(PerformancesModel::TimeColumn) << asc;
}

void TestPerformancesKeys::headingClickSorts()
{
    QFETCH(QList<int>, clicks);
    QFETCH(Records, records);
    QFETCH(int, indicatorColumn);
    QFETCH(int, indicatorOrder);

    PerformancesFrame* frame = open(DateKeys::kAllYears);
    QHeaderView* header = frame->view()->horizontalHeader();
    // Before a click the arrow must already show the starting order: Date, descending.
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), int(PerformancesModel::DateColumn));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    for (int column : clicks)
        clickHeading(frame, column);
    QCOMPARE(listed(frame), records);
    QCOMPARE(header->sortIndicatorSection(), indicatorColumn);
    QCOMPARE(int(header->sortIndicatorOrder()), indicatorOrder);
}

// Pressing Delete again without moving must hit the row that closed up, so the selection has to be
// set again after a deletion.
void TestPerformancesKeys::deleteTwiceDeletesTwoRows()
{
    PerformancesFrame* frame = open(DateKeys::kAllYears);
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QTableView* view = frame->view();
    view->setFocus();
    // Makes the row current and selected in one step. Row 1 is record 4.
    view->selectionModel()->setCurrentIndex(frame->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    QTest::keyClick(view, Qt::Key_Delete);
    QVERIFY(m_store->performances()->read(4).isDeleted());
    QCOMPARE(listed(frame), (Records{7, 2, 1, 5, 6, 0}));
    // The next row took its place: it is selected, current and has the focus.
    QCOMPARE(view->currentIndex().row(), 1);
    QVERIFY(view->selectionModel()->isRowSelected(1, {}));
    QVERIFY(view->hasFocus());

    QTest::keyClick(view, Qt::Key_Delete);
    QVERIFY(m_store->performances()->read(2).isDeleted());
    QCOMPARE(listed(frame), (Records{7, 1, 5, 6, 0}));
    // Record 1 has moved up to row 1 by now and must survive: one key press deletes one record.
    QVERIFY(!m_store->performances()->read(1).isDeleted());
}

// With no row below to close up, the selection falls back to the new last row. Deleting row 6
// (record 0) leaves row 5 (record 6) as the target of the next press.
void TestPerformancesKeys::deleteOnTheLastRowSelectsTheNewLastRow()
{
    PerformancesFrame* frame = open(DateKeys::kAllYears);
    QTableView* view = frame->view();
    view->selectionModel()->setCurrentIndex(frame->model()->index(6, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(listed(frame), (Records{7, 4, 2, 1, 5, 6}));
    QCOMPARE(view->currentIndex().row(), 5);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(listed(frame), (Records{7, 4, 2, 1, 5}));
}

void TestPerformancesKeys::deleteAndEnterActOnTheSameRow_data()
{
    // The text names the move made before the keys; empty means none.
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<std::uint32_t>("record");
    // Newest first: records 7, 4, 2, ...
    QTest::newRow("fresh list, first row current but not selected") << QString() << false << std::uint32_t(7);
    QTest::newRow("current row moved without selecting") << QStringLiteral("ctrl+down") << false << std::uint32_t(4);
    QTest::newRow("row clicked") << QStringLiteral("click third") << true << std::uint32_t(2);
}

// Enter and Delete must mean the same row, selected or merely current. Otherwise a user could open
// one performance and delete another.
void TestPerformancesKeys::deleteAndEnterActOnTheSameRow()
{
    QFETCH(QString, move);
    QFETCH(bool, selected);
    QFETCH(std::uint32_t, record);

    PerformancesFrame* frame = open(DateKeys::kAllYears);
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QTableView* view = frame->view();
    // The focus comes to a filled list, as when the window manager activates the window: the
    // first row becomes current, and nothing is selected.
    view->clearFocus();
    view->setFocus(Qt::ActiveWindowFocusReason);
    QTRY_VERIFY(view->hasFocus());
    QCOMPARE(view->currentIndex().row(), 0);
    QVERIFY(!view->selectionModel()->hasSelection());
    // Ctrl with an arrow key moves the current row without selecting it, so current and selected
    // differ.
    if (move == QLatin1String("ctrl+down"))
        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
    else if (move == QLatin1String("click third"))
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(frame->model()->index(2, 0)).center());
    QCOMPARE(view->selectionModel()->hasSelection(), selected);

    // Enter comes first, as Delete would take the row away.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(m_opener.requests.size(), std::size_t(1));
    QCOMPARE(m_opener.requests[0].performanceIndex, qint64(record));

    QTest::keyClick(view, Qt::Key_Delete);
    QVERIFY(m_store->performances()->read(record).isDeleted());
    // One of the seven records is gone, and the next check makes sure it is the right one.
    QCOMPARE(listed(frame).size(), 6);
    QVERIFY(!listed(frame).contains(record));
}

// Two ways to ask for the menu from the keyboard. They reach the window as different events, which
// pressMenuKey takes care of.
void TestPerformancesKeys::menuKeyOpensTheMenuOfTheCurrentRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("shift+f10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void TestPerformancesKeys::menuKeyOpensTheMenuOfTheCurrentRow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    PerformancesFrame* frame = open(DateKeys::kAllYears);
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QTableView* view = frame->view();
    view->setFocus();
    // This index is used again below to find the row on screen, which works because the model does
    // not change until the delete is triggered.
    const QModelIndex row = frame->model()->index(*frame->model()->findRecord(5), 0);
    view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    pressMenuKey(view, key, Qt::KeyboardModifiers(modifiers));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(findAction(menu, Commands::CreateAnother));
    QVERIFY(!findAction(menu, Commands::SortMenu));
    // Placed at the row, not at the mouse or the corner of the window.
    const QRect rowOnScreen(view->viewport()->mapToGlobal(view->visualRect(row).topLeft()), view->visualRect(row).size());
    // The top of the menu may lie at most one row height from the middle of the row. The exact
    // point is left open.
    QVERIFY2(qAbs(menu->pos().y() - rowOnScreen.center().y()) <= rowOnScreen.height(), qPrintable(QStringLiteral("menu at %1,%2").arg(menu->pos().x()).arg(menu->pos().y())));
    QAction* remove = findAction(menu, Commands::DeletePerformance);
    QVERIFY(remove);
    // Running the delete from this menu shows that it is tied to record 5 and does not just look
    // like a row menu.
    remove->trigger();
    menu->close();
    QVERIFY(m_store->performances()->read(5).isDeleted());
}

void TestPerformancesKeys::menuKeyWithNoCurrentRowOpensTheBackgroundMenu()
{
    PerformancesFrame* frame = open(DateKeys::kAllYears);
    QTableView* view = frame->view();
    // Clears the selection and the current row, so the request has no row to refer to and must
    // fall back to the background menu.
    view->selectionModel()->clear();
    view->setCurrentIndex({});
    pressMenuKey(view, Qt::Key_Menu, {});
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(findAction(menu, Commands::SortMenu));
    menu->close();
}

void TestPerformancesKeys::keysDuringAFillKeepTheRowsInView()
{
    // A log in date order but for its first records, dated after all the others: read last,
    // they are merged in above the rows listed first and push them down.
    const QString directory = m_directory->path(QStringLiteral("big"));
    QDir().mkpath(directory);
    LogGenerator generator;
    // Large enough for the load to be still running when the first rows are listed and a key is
    // pressed.
    generator.records = 200000;
    generator.inDateOrder = true;
    generator.writeRoutes(directory);
    generator.writePerformances(QDir(directory).filePath(QStringLiteral("big.log")));
    m_store->loadNamed(QDir(directory).filePath(QStringLiteral("big.log")));
    // Overwrites the first 1000 records with dates in 2030. The day stays within 1 to 28, so it is
    // valid in each month: i = 27 gives 28 April, i = 28 gives 1 May.
    for (std::uint32_t i = 0; i < 1000; ++i) {
        Performance p = m_store->performances()->read(i);
        p.date = Date{static_cast<quint8>(1 + i % 28), static_cast<quint8>(1 + i % 12), 2030};
        m_store->savePerformance(p, i);
    }

    // Built by hand instead of through open(), because the connection below must be in place
    // before the first rows arrive.
    auto* frame = new PerformancesFrame(*m_store, m_opener, DateKeys::kAllYears);
    m_windows->adopt(frame, WindowRegistry::Lifetime::UntilLoad);
    QTableView* view = frame->view();
    // Goes through three states: empty while no rows have come, the largest number once the key
    // press is queued, and then the record that became current.
    std::optional<std::uint32_t> looked;
    // As soon as the first rows are listed the user moves down a row.
    QObject::connect(frame->model(), &QAbstractItemModel::rowsInserted, frame, [&] {
        // Rows arrive in several batches, and the key press must be queued just once.
        if (looked)
            return;
        // Queued so that the key is handled after the model has finished announcing its rows, not
        // in the middle of it. The captured locals stay valid because the test is waiting below.
        QMetaObject::invokeMethod(frame, [&] {
            view->setFocus();
            view->setCurrentIndex(frame->model()->index(0, 0));
            QTest::keyClick(view, Qt::Key_Down);
            looked = frame->model()->rowAt(view->currentIndex().row()).index;
            // The test would prove nothing if the load were already over at this point.
            QVERIFY(frame->isLoading());
        }, Qt::QueuedConnection);
        // Set as soon as the call is queued, so that a further batch arriving before it runs does
        // not queue another.
        looked = std::numeric_limits<std::uint32_t>::max();
    });
    QSignalSpy filled(frame, &PerformancesFrame::loadFinished);
    frame->show();
    // The long limit allows for reading the 200000 records.
    QVERIFY(filled.wait(60000));
    // The largest number still being there would mean that the queued key press never ran.
    QVERIFY(looked && *looked != std::numeric_limits<std::uint32_t>::max());

    // The row is still current and still in view, and the next key moves from it.
    const QModelIndex current = view->currentIndex();
    // Compares record numbers, since the row number is expected to have changed.
    QCOMPARE(frame->model()->rowAt(current.row()).index, *looked);
    // The key left the current row at 1, so a number above 100 can come only from rows inserted
    // above it.
    QVERIFY2(current.row() > 100, "newer rows were merged in above it");
    // Touching the viewport is enough; the row need not be wholly visible.
    QVERIFY(view->viewport()->rect().intersects(view->visualRect(current)));
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentIndex().row(), current.row() + 1);
}

QTEST_MAIN(TestPerformancesKeys)
#include "tst_performanceskeys.moc"
