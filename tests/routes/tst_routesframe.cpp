// The routes window on real widgets, opened as the main window opens it: its order, how it
// follows routes added, changed and deleted, the row menu and Enter, deleting a route read back
// from the file's bytes, the one window, and its closing when the routes are read again.

#include "app/korvaloframe.h"
#include "data/logstore.h"
#include "data/routesfile.h"
#include "fixturelogs.h"
#include "menutestkit.h"
#include "platform/profile.h"
#include "platform/widgets/limitedtextedit.h"
#include "resources/commands.h"
#include "routes/routedialog.h"
#include "routes/routesframe.h"
#include "routes/routesmodel.h"
#include "shell/windowopener.h"
#include "windowtestkit.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// Route numbers are record positions in routes.dat, counted from 0. They are not rows of the list:
// once "Beach" is added, Lake is still number 1 but stands in row 2.
constexpr quint16 kHill = 0;
constexpr quint16 kLake = 1;
constexpr quint16 kRiver = 2;

// Opens nothing and keeps a copy of each request in the order asked, so a test can check what a
// command wanted without a real form or graph appearing.
class RecordingOpener final : public WindowOpener {
public:
    void openWindow(const WindowRequest& request) override { requests.push_back(request); }
    std::vector<WindowRequest> requests;
};

// Finds the visible routes windows among the top-level widgets. A window that has been closed but
// not yet deleted is left out, while a minimized one still counts, because Qt regards it as
// visible.
QList<RoutesFrame*> routesWindows()
{
    QList<RoutesFrame*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<RoutesFrame*>(widget); frame && frame->isVisible())
            found << frame;
    }
    return found;
}

// Reads one column from the model, top row first. The tests compare whole lists, so each
// comparison checks the order and the number of rows as well as the texts.
QStringList column(const RoutesFrame* frame, int column)
{
    QStringList texts;
    for (int row = 0; row < frame->model()->rowCount(); ++row)
        texts << frame->model()->data(frame->model()->index(row, column)).toString();
    return texts;
}

// The rating E and the default distance 6 occur in none of the three fixture routes, which have A,
// B and C with 5, 10 and 3.1. A row that shows them must have taken its texts from this record.
RouteRecord routeNamed(const QString& name, float distance = 6.0f)
{
    RouteRecord record;
    record.setNameText(name);
    record.distance = distance;
    record.rating = 'E';
    return record;
}

/** Opens the context menu as a right-button click at `pos` of the list does. */
void rightClick(QWidget* widget, const QPoint& pos)
{
    // The event is sent, not posted, so the widget has dealt with it by the time this function
    // returns. That lets openMenuOn() look for the menu straight away, and it needs a menu that
    // pops up without blocking. `pos` is in the widget's own coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
}

/** A double-click as the window system delivers it: press, release, press, double-click, release. */
void doubleClick(QWidget* widget, const QPoint& pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

} // namespace

// Each test starts from a new directory holding routes.dat and makes its own main window, mostly
// through openMainWindow(). It then gets a routes window in one of two ways: openRoutesWindow()
// goes through the main window's command and gives real forms, while recordingWindow() builds the
// window on `m_opener` and gives recorded requests. Changes go in through the log, a route form or
// the row menu, and are checked in the model, in the bytes of routes.dat or in both. Windows a
// test leaves open are deleted by cleanup().
class TestRoutesFrame final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fillsSortedFromTheRouteTable();
    void emptyRouteTableGivesAnEmptyList();
    void followsRoutesAddedAndChangedAnywhere();
    void followsTheRouteForm();
    void deleteIsRefusedWhileTheLogUsesTheRoute();
    void deleteMarksTheRecordAndRemovesTheRow();
    void rowMenuHasItsFourItemsAndHints();
    void noMenuOnEmptySpaceOrTheHeadings();
    void menuKeyOpensTheMenuOfTheCurrentRow_data();
    void menuKeyOpensTheMenuOfTheCurrentRow();
    void commandsAskForTheirWindows_data();
    void commandsAskForTheirWindows();
    void commandOnARouteDeletedMeanwhileDoesNothing();
    void enterAndDoubleClickOpenTheRouteForm();
    void oneWindowBroughtToTheFront();
    void windowRemembersItsPlace();
    void closedWhenTheRoutesAreReadAgain();

private:
    /** The main window on logs/test.log, whose performances use Hill and Lake but not River. */
    void openMainWindow();
    // Sends "Open Routes" to the main window and returns the one visible routes window. With none
    // or several it returns null rather than failing here, so that the caller's own QVERIFY ends
    // the test. Needs `m_main`.
    RoutesFrame* openRoutesWindow();
    /** A routes window that asks `m_opener` for the windows its commands open. */
    RoutesFrame* recordingWindow();
    QByteArray routesBytes() const { return ScratchDirectory::readFile(m_directory->path(QStringLiteral("logs/routes.dat"))); }
    // The point is in viewport coordinates, so clicks at it must go to the view's viewport and not
    // to the view or the frame.
    QPoint rowCentre(RoutesFrame* frame, int row) const;
    // Right-clicks the row whose name is exactly `name`, case included, and leaves the menu open.
    // The caller triggers what it needs and then hides the menu.
    void openMenuOn(RoutesFrame* frame, const QString& name);

    std::unique_ptr<ScratchDirectory> m_directory;
    std::unique_ptr<KorvaloFrame> m_main;
    // Lives as long as the test object and so is shared by all its tests; init() empties it, or
    // the counts of requests would include those of earlier tests.
    RecordingOpener m_opener;
};

// The routes must be on disk before a test creates the main window, which gets its routes from
// this directory. No test.log is written, so the performances are those the test saves itself.
void TestRoutesFrame::init()
{
    m_directory = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
    QVERIFY(m_directory->isValid());
    FixtureLogs::hillLakeRiverRoutes().writeRoutes(m_directory->makeDirectory(QStringLiteral("logs")));
    m_opener.requests.clear();
}

void TestRoutesFrame::cleanup()
{
    // Deleting one window can delete another that it owns, such as a form opened from the list.
    // The QPointer to that one is then null and deleting it does nothing, where a plain pointer
    // would be deleted twice.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<RoutesFrame*>(widget) || qobject_cast<RouteDialog*>(widget))
            windows << widget;
    }
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    // The order matters: the windows above work on the main window's log, so they go first, then
    // the main window, then the directory with its files. A test that has already reset `m_main`
    // is fine, since a second reset does nothing.
    m_main.reset();
    m_directory.reset();
}

void TestRoutesFrame::openMainWindow()
{
    m_main = std::make_unique<KorvaloFrame>(m_directory->path(QStringLiteral("logs/test.log")));
    // Hill gets two performances and Lake one, which is what makes deleting Hill refused. The -1
    // saves each as a new performance instead of replacing one.
    for (const quint16 route : {kHill, kLake, kHill}) {
        Performance performance;
        performance.date = Date{12, 4, 2003};
        performance.routeNumber = route;
        m_main->log().savePerformance(performance, -1);
    }
    // A deleted workout on River does not keep River from being deleted.
    Performance deleted;
    deleted.date = Date{13, 4, 2003};
    deleted.routeNumber = kRiver;
    m_main->log().deletePerformance(m_main->log().savePerformance(deleted, -1));
}

RoutesFrame* TestRoutesFrame::openRoutesWindow()
{
    m_main->command(Commands::OpenRoutes);
    const QList<RoutesFrame*> windows = routesWindows();
    if (windows.size() != 1)
        return nullptr;
    // The tester follows the model's signals from here on and reports a wrong insert, removal or
    // change as a failure of the running test. As a child of the window it goes when the window
    // goes.
    new QAbstractItemModelTester(windows.first()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, windows.first());
    return windows.first();
}

RoutesFrame* TestRoutesFrame::recordingWindow()
{
    // The window has no parent and does not come from the main window's command, so nothing but
    // cleanup() is sure to delete it. It is shown because the tests need its rows laid out and its
    // menu visible.
    auto* frame = new RoutesFrame(m_main->log(), m_opener);
    new QAbstractItemModelTester(frame->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, frame);
    frame->show();
    return frame;
}

QPoint TestRoutesFrame::rowCentre(RoutesFrame* frame, int row) const
{
    return frame->view()->visualRect(frame->model()->index(row, RoutesModel::NameColumn)).center();
}

void TestRoutesFrame::openMenuOn(RoutesFrame* frame, const QString& name)
{
    const int row = static_cast<int>(column(frame, RoutesModel::NameColumn).indexOf(name));
    QVERIFY2(row >= 0, qPrintable(name));
    rightClick(frame->view()->viewport(), rowCentre(frame, row));
    QVERIFY(frame->rowMenu()->isVisible());
}

void TestRoutesFrame::fillsSortedFromTheRouteTable()
{
    openMainWindow();
    // Two names that differ only in case: uppercase first.
    m_main->log().saveRoute(routeNamed(QStringLiteral("hill")), std::nullopt);
    m_main->log().saveRoute(routeNamed(QStringLiteral("Beach")), std::nullopt);

    QString titleWhileFilling;
    QObject context;
    // The connection is made before the window opens, because the loading title is gone again by
    // the time openRoutesWindow() returns. All top-level routes windows are looked at, visible or
    // not, as the window may not be on screen while it fills. `context` is declared after the
    // string the lambda writes to, so the connection ends before the string does.
    connect(&m_main->log(), &LogStore::routesBatchDone, &context, [&titleWhileFilling] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<RoutesFrame*>(widget))
                titleWhileFilling = widget->windowTitle();
        }
    });
    RoutesFrame* frame = openRoutesWindow();
    QVERIFY(frame);
    QCOMPARE(titleWhileFilling, QStringLiteral("Loading routes..."));
    QCOMPARE(frame->windowTitle(), QStringLiteral("Routes"));

    // Names are ordered by character code: "R" is 82 and "h" is 104, so "hill" comes after "River"
    // and not next to "Hill". "Beach" was saved last and still comes first.
    QCOMPARE(column(frame, RoutesModel::NameColumn), (QStringList{"Beach", "Hill", "Lake", "River", "hill"}));
    QCOMPARE(column(frame, RoutesModel::DistanceColumn), (QStringList{"6", "5", "10", "3.1", "6"}));
    QCOMPARE(column(frame, RoutesModel::RatingColumn), (QStringList{"E", "A", "B", "C", "E"}));
    QCOMPARE(frame->model()->data(frame->model()->index(1, RoutesModel::DescriptionColumn)).toString(),
             QStringLiteral("Up the hill and back"));
    QStringList headings;
    for (int c = 0; c < frame->model()->columnCount(); ++c)
        headings << frame->view()->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headings, (QStringList{"Name", "Distance", "Rating", "Description"}));
    QVERIFY(frame->view()->horizontalHeader()->isVisible());
    QCOMPARE(frame->statusBar()->findChild<QLabel*>()->text(), QStringLiteral("Click right mouse button for context menu"));
}

void TestRoutesFrame::emptyRouteTableGivesAnEmptyList()
{
    // The file written by init() is removed before the main window exists. openMainWindow() is not
    // used, as it would save performances on routes that are not there.
    QFile::remove(m_directory->path(QStringLiteral("logs/routes.dat")));
    m_main = std::make_unique<KorvaloFrame>(m_directory->path(QStringLiteral("logs/test.log")));
    RoutesFrame* frame = openRoutesWindow();
    QVERIFY(frame);
    // With nothing to fill in, the loading title must still give way to the normal one.
    QCOMPARE(frame->windowTitle(), QStringLiteral("Routes"));
    QCOMPARE(frame->model()->rowCount(), 0);
}

void TestRoutesFrame::followsRoutesAddedAndChangedAnywhere()
{
    openMainWindow();
    RoutesFrame* frame = openRoutesWindow();
    QVERIFY(frame);
    LogStore& log = m_main->log();

    // The names are saved out of order, and each must be inserted at its sorted place: "Ice rink"
    // between Hill and Lake, "Alps" at the top, and lowercase "trail" below River.
    log.saveRoute(routeNamed(QStringLiteral("Ice rink")), std::nullopt);
    log.saveRoute(routeNamed(QStringLiteral("Alps")), std::nullopt);
    log.saveRoute(routeNamed(QStringLiteral("trail")), std::nullopt);
    QCOMPARE(column(frame, RoutesModel::NameColumn), (QStringList{"Alps", "Hill", "Ice rink", "Lake", "River", "trail"}));

    // A route renamed keeps its row's place and shows its new texts there.
    QCOMPARE(log.saveRoute(routeNamed(QStringLiteral("Zenith"), 7.5f), kHill).outcome, LogStore::RouteSave::Outcome::Saved);
    QCOMPARE(column(frame, RoutesModel::NameColumn), (QStringList{"Alps", "Zenith", "Ice rink", "Lake", "River", "trail"}));
    QCOMPARE(column(frame, RoutesModel::DistanceColumn).at(1), QStringLiteral("7.5"));
    QCOMPARE(column(frame, RoutesModel::RatingColumn).at(1), QStringLiteral("E"));
    // Three fixture routes and three added make six; the rename must not have added a seventh row.
    QCOMPARE(frame->model()->rowCount(), 6);
}

void TestRoutesFrame::followsTheRouteForm()
{
    openMainWindow();
    RoutesFrame* frame = openRoutesWindow();
    QVERIFY(frame);

    // A new route typed into a stand-alone route form.
    auto* created = new RouteDialog(m_main->log(), std::nullopt, true, nullptr);
    created->show();
    // Direct children only, which leaves out line edits that sit inside other widgets, such as the
    // one within a spin box. The first is the name and the second the distance.
    const auto fields = created->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    QTest::keyClicks(fields[0], "Island");
    QTest::keyClicks(fields[1], "2.75");
    QTest::keyClick(fields[1], Qt::Key_Return);
    QCOMPARE(column(frame, RoutesModel::NameColumn), (QStringList{"Hill", "Island", "Lake", "River"}));
    QCOMPARE(column(frame, RoutesModel::DistanceColumn).at(1), QStringLiteral("2.75"));

    // Lake edited in its form: its row changes where it is.
    auto* edited = new RouteDialog(m_main->log(), kLake, false, nullptr);
    edited->show();
    const auto editFields = edited->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    editFields[0]->setText(QStringLiteral("Bay"));
    editFields[1]->setText(QStringLiteral("11"));
    edited->findChild<LimitedTextEdit*>()->setPlainText(QStringLiteral("Along the bay"));
    QVERIFY(edited->save());
    // "Bay" would sort to the top, but the row stays at 2, where Lake was pushed when Island came
    // in at row 1.
    QCOMPARE(column(frame, RoutesModel::NameColumn), (QStringList{"Hill", "Island", "Bay", "River"}));
    QCOMPARE(column(frame, RoutesModel::DistanceColumn).at(2), QStringLiteral("11"));
    QCOMPARE(column(frame, RoutesModel::DescriptionColumn).at(2), QStringLiteral("Along the bay"));
}

void TestRoutesFrame::deleteIsRefusedWhileTheLogUsesTheRoute()
{
    openMainWindow();
    RoutesFrame* frame = openRoutesWindow();
    QVERIFY(frame);
    const QByteArray before = routesBytes();

    openMenuOn(frame, QStringLiteral("Hill"));
    // The closer must exist before the command is triggered, because the refusal puts up a message
    // box during the trigger. The box's title, text and format are read from it afterwards.
    const MessageBoxCloser boxes;
    findAction(frame->rowMenu(), Commands::DeleteRoute)->trigger();
    // Triggering an action from code does not close its menu as a click would, so the menu is
    // hidden by hand.
    frame->rowMenu()->hide();

    QCOMPARE(boxes.boxes().size(), std::size_t{1});
    QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Whoa!"));
    QCOMPARE(boxes.boxes()[0].text, QStringLiteral("Cannot delete this route because there are some performances for it."));
    QCOMPARE(boxes.boxes()[0].format, Qt::PlainText);
    QCOMPARE(routesBytes(), before);
    QVERIFY(m_main->log().findRouteByNumber(kHill));
    QCOMPARE(column(frame, RoutesModel::NameColumn), (QStringList{"Hill", "Lake", "River"}));
}

void TestRoutesFrame::deleteMarksTheRecordAndRemovesTheRow()
{
    openMainWindow();
    RoutesFrame* frame = openRoutesWindow();
    QVERIFY(frame);
    const QByteArray before = routesBytes();

    openMenuOn(frame, QStringLiteral("River"));
    const MessageBoxCloser boxes;
    findAction(frame->rowMenu(), Commands::DeleteRoute)->trigger();
    frame->rowMenu()->hide();

    // No question asked: the row goes at once.
    QVERIFY(boxes.boxes().empty());
    QCOMPARE(column(frame, RoutesModel::NameColumn), (QStringList{"Hill", "Lake"}));
    QVERIFY(!m_main->log().findRouteByNumber(kRiver));
    // Record 2 is marked deleted in place; every other byte of the file is as it was.
    QByteArray expected = before;
    // River is number 2, so its record begins two record sizes into the file, and its status byte
    // lies `kStatus` bytes after that.
    expected[kRiver * static_cast<int>(RouteLayout::kSize) + static_cast<int>(RouteLayout::kStatus)] = char(RouteLayout::kDeleted);
    QCOMPARE(routesBytes(), expected);
    QCOMPARE(routesBytes().size(), before.size());

    // Ctrl+Z in the window brings the route back to its slot and its row back to its place.
    frame->activateWindow();
    // Qt matches window shortcuts against the active window, so the keys are pressed once the
    // window is active.
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(routesBytes(), before);
    QCOMPARE(column(frame, RoutesModel::NameColumn), (QStringList{"Hill", "Lake", "River"}));
    // Redoing the deletion must write the same bytes as the first one did. It also leaves River
    // deleted for the reopened window checked below.
    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(routesBytes(), expected);
    QCOMPARE(column(frame, RoutesModel::NameColumn), (QStringList{"Hill", "Lake"}));

    // Opened again, the window lists the routes left.
    frame->close();
    QTRY_COMPARE(routesWindows().size(), 0);
    RoutesFrame* again = openRoutesWindow();
    QVERIFY(again);
    QCOMPARE(column(again, RoutesModel::NameColumn), (QStringList{"Hill", "Lake"}));
}

void TestRoutesFrame::rowMenuHasItsFourItemsAndHints()
{
    openMainWindow();
    RoutesFrame* frame = openRoutesWindow();
    QVERIFY(frame);
    openMenuOn(frame, QStringLiteral("Lake"));

    struct Item {
        int id;
        QString text;
        QString hint;
    };
    const Item expected[] = {
        {Commands::OpenRoute, QStringLiteral("&Open..."), QStringLiteral("Edit the selected route")},
        {Commands::DeleteRoute, QStringLiteral("&Delete"), QStringLiteral("Delete the currently selected route")},
        {Commands::GraphRouteTimes, QStringLiteral("Graph &Times"), QStringLiteral("Graph the times for the selected route")},
        {Commands::CreateAnother, QStringLiteral("Create Performance..."), QStringLiteral("Create another performance with same route as selected")},
    };
    const QList<QAction*> actions = frame->rowMenu()->actions();
    // Checked before the loop, which indexes four actions. A shorter menu ends the test here
    // instead of being read past its end.
    QCOMPARE(actions.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(actions[i]->data().toInt(), expected[i].id);
        QCOMPARE(actions[i]->text(), expected[i].text);
        QCOMPARE(actions[i]->statusTip(), expected[i].hint);
    }
    // The highlighted item's hint shows in the information line.
    frame->rowMenu()->setActiveAction(actions[1]);
    QCOMPARE(frame->statusBar()->currentMessage(), expected[1].hint);
    frame->rowMenu()->hide();
    // currentMessage() holds just the temporary hint; the standing text about the right mouse
    // button is in a label of its own and does not count here.
    QVERIFY(frame->statusBar()->currentMessage().isEmpty());
}

void TestRoutesFrame::noMenuOnEmptySpaceOrTheHeadings()
{
    openMainWindow();
    RoutesFrame* frame = openRoutesWindow();
    QVERIFY(frame);
    // Tall enough for three rows to leave free space below them, so a point 10 pixels above the
    // viewport's lower edge hits no row.
    frame->resize(500, 400);
    QWidget* viewport = frame->view()->viewport();
    rightClick(viewport, QPoint(20, viewport->height() - 10));
    QVERIFY(!frame->rowMenu()->isVisible());
    rightClick(frame->view()->horizontalHeader(), QPoint(20, 5));
    QVERIFY(!frame->rowMenu()->isVisible());
    QVERIFY(!QApplication::activePopupWidget());

    // A double-click on empty space opens nothing either.
    doubleClick(viewport, QPoint(20, viewport->height() - 10));
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<RouteDialog*>(widget) && widget->isVisible()));
}

void TestRoutesFrame::menuKeyOpensTheMenuOfTheCurrentRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // The casts are needed because a test data row must be given exactly the column's type, and
    // plain Qt enum values are not `int` or `Qt::KeyboardModifiers`.
    QTest::newRow("Menu") << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestRoutesFrame::menuKeyOpensTheMenuOfTheCurrentRow()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    openMainWindow();
    // "Beach" sorts to the top and moves Lake to row 2, while its route number stays 1. A command
    // that passed on the row instead of the number would ask for River and fail the last check.
    m_main->log().saveRoute(routeNamed(QStringLiteral("Beach")), std::nullopt);
    RoutesFrame* frame = recordingWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    frame->view()->setFocus();
    frame->view()->setCurrentIndex(frame->model()->index(2, 0)); // Lake
    QTest::keyClick(frame->view(), Qt::Key(key), modifiers);
    QVERIFY(frame->rowMenu()->isVisible());
    // The menu is placed at the row, not where the mouse happens to be.
    const QRect row = frame->view()->visualRect(frame->model()->index(2, 0));
    // A menu whose corner is at the row's centre covers the point one pixel to the right and
    // below. The row's rectangle is in viewport coordinates and the menu's in screen coordinates,
    // hence the mapping.
    QVERIFY(frame->rowMenu()->geometry().contains(frame->view()->viewport()->mapToGlobal(row.center()) + QPoint(1, 1)));
    findAction(frame->rowMenu(), Commands::OpenRoute)->trigger();
    frame->rowMenu()->hide();
    QCOMPARE(m_opener.requests.size(), std::size_t{1});
    QCOMPARE(m_opener.requests[0].route, std::optional<quint16>(kLake));
}

void TestRoutesFrame::commandsAskForTheirWindows_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<WindowRequest::Kind>("kind");

    QTest::newRow("Open...") << int(Commands::OpenRoute) << WindowRequest::Kind::RouteDialog;
    QTest::newRow("Graph Times") << int(Commands::GraphRouteTimes) << WindowRequest::Kind::RouteGraph;
    QTest::newRow("Create Performance...") << int(Commands::CreateAnother) << WindowRequest::Kind::PerformanceDialog;
}

void TestRoutesFrame::commandsAskForTheirWindows()
{
    QFETCH(int, command);
    QFETCH(WindowRequest::Kind, kind);

    openMainWindow();
    RoutesFrame* frame = recordingWindow();
    openMenuOn(frame, QStringLiteral("River"));
    findAction(frame->rowMenu(), command)->trigger();
    frame->rowMenu()->hide();

    QCOMPARE(m_opener.requests.size(), std::size_t{1});
    const WindowRequest& request = m_opener.requests[0];
    QCOMPARE(request.kind, kind);
    QCOMPARE(request.route, std::optional<quint16>(kRiver));
    // The route graph covers all years; a performance form is for a new performance.
    QCOMPARE(request.key, DateKeys::kAllYears);
    QCOMPARE(request.performanceIndex, qint64{-1});
    // The owner is the routes window that asked, not the main window.
    QCOMPARE(request.owner, frame);
}

void TestRoutesFrame::commandOnARouteDeletedMeanwhileDoesNothing()
{
    openMainWindow();
    RoutesFrame* frame = recordingWindow();
    openMenuOn(frame, QStringLiteral("River"));
    // The route goes while its menu is open, so the menu now stands for a row that no longer
    // exists. The deletion succeeds because River's one performance is itself deleted.
    QCOMPARE(m_main->log().deleteRoute(kRiver), LogStore::RouteDeletion::Deleted);
    const QByteArray before = routesBytes();
    // All four commands must notice that the route is gone: the first three send no request, and a
    // second delete leaves the file's bytes alone.
    for (const int command : {Commands::OpenRoute, Commands::GraphRouteTimes, Commands::CreateAnother, Commands::DeleteRoute})
        findAction(frame->rowMenu(), command)->trigger();
    frame->rowMenu()->hide();
    QVERIFY(m_opener.requests.empty());
    QCOMPARE(routesBytes(), before);
}

void TestRoutesFrame::enterAndDoubleClickOpenTheRouteForm()
{
    openMainWindow();
    RoutesFrame* frame = openRoutesWindow();
    QVERIFY(frame);
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    const auto openForms = [] {
        QList<RouteDialog*> forms;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<RouteDialog*>(widget); form && form->isVisible())
                forms << form;
        }
        return forms;
    };

    frame->view()->setFocus();
    frame->view()->setCurrentIndex(frame->model()->index(1, 0));
    QTest::keyClick(frame->view(), Qt::Key_Return);
    QCOMPARE(openForms().size(), 1);
    RouteDialog* form = openForms().first();
    QVERIFY(form->isStandAlone());
    QCOMPARE(form->editedRoute(), std::optional<quint16>(kLake));
    QCOMPARE(form->pos(), QPoint(150, 150));
    QCOMPARE(form->findChildren<QLineEdit*>().at(0)->text(), QStringLiteral("Lake"));
    // Removed so that the double-click below is again judged by a count of one.
    delete form;

    // The double-click includes an ordinary click first, and the whole sequence must open exactly
    // one form.
    doubleClick(frame->view()->viewport(), rowCentre(frame, 2));
    QCOMPARE(openForms().size(), 1);
    QCOMPARE(openForms().first()->editedRoute(), std::optional<quint16>(kRiver));
}

void TestRoutesFrame::oneWindowBroughtToTheFront()
{
    openMainWindow();
    // The QPointer turns null when the window is deleted, which is how the test tells a deleted
    // window from one that is merely hidden.
    QPointer<RoutesFrame> first = openRoutesWindow();
    QVERIFY(first);
    first->showMinimized();
    m_main->command(Commands::OpenRoutes);
    QCOMPARE(routesWindows().size(), 1);
    QCOMPARE(routesWindows().first(), first.data());
    QVERIFY(!first->isMinimized());

    // Once closed, "Open Routes" makes a new one.
    first->close();
    // The deletion may come only after close() has returned, once events are processed, so the
    // test waits for it before asking for a new window.
    QTRY_VERIFY(first.isNull());
    RoutesFrame* second = openRoutesWindow();
    QVERIFY(second);
    QCOMPARE(second->model()->rowCount(), 3);
}

void TestRoutesFrame::windowRemembersItsPlace()
{
    openMainWindow();
    QPointer<RoutesFrame> first = openRoutesWindow();
    QVERIFY(first);
    first->resize(620, 310);
    first->move(70, 90);
    // The size is read back rather than assumed, so the comparison holds even if the window did
    // not take exactly 620 by 310.
    const QSize placed = first->size();
    first->close();
    QTRY_VERIFY(first.isNull());
    QVERIFY(!Profile::programProfile(QString()).readPlacement(QLatin1String(RoutesFrame::kPlacementKey)).isEmpty());

    QPointer<RoutesFrame> second = openRoutesWindow();
    QVERIFY(second);
    QCOMPARE(second->size(), placed);

    // Still open when the program ends, it keeps where it was then.
    second->resize(480, 260);
    // Read while the second window is open and already resized; it is still the placement stored
    // when the first one closed, which gives the check below something to differ from.
    const QByteArray atClose = Profile::programProfile(QString()).readPlacement(QLatin1String(RoutesFrame::kPlacementKey));
    // Stands for the end of the program: destroying the main window must take the open routes
    // window with it and store its placement. `m_main` is null from here on.
    m_main.reset();
    QVERIFY(second.isNull());
    const QByteArray atEnd = Profile::programProfile(QString()).readPlacement(QLatin1String(RoutesFrame::kPlacementKey));
    QVERIFY(atEnd != atClose);
    QWidget probe;
    // The stored placement is opaque bytes, so a spare widget restores it and its size is read
    // instead.
    probe.restoreGeometry(atEnd);
    QCOMPARE(probe.size(), QSize(480, 260));
}

void TestRoutesFrame::closedWhenTheRoutesAreReadAgain()
{
    openMainWindow();
    QPointer<RoutesFrame> frame = openRoutesWindow();
    QVERIFY(frame);

    // "New" keeps the routes of the directory, and with them the window.
    m_main->command(Commands::New);
    QCOMPARE(routesWindows().size(), 1);
    QCOMPARE(routesWindows().first(), frame.data());

    // A log of another directory brings its own routes: the window closes.
    const QString other = m_directory->makeDirectory(QStringLiteral("other"));
    {
        // The inner scope ends the RoutesFile before the log is told to read the same file.
        RoutesFile routes(QDir(other).filePath(QStringLiteral("routes.dat")));
        routes.append(routeNamed(QStringLiteral("Beach")));
    }
    m_main->log().loadNamed(QDir(other).filePath(QStringLiteral("other.log")));
    // Right after loading, the window may be hidden and still waiting to be deleted, or already
    // gone; either will do here, and the next line waits for the deletion.
    QVERIFY(!frame || !frame->isVisible());
    QTRY_VERIFY(frame.isNull());

    // Opened again, it lists the routes of the new directory.
    RoutesFrame* again = openRoutesWindow();
    QVERIFY(again);
    QCOMPARE(column(again, RoutesModel::NameColumn), (QStringList{"Beach"}));
}

QTEST_MAIN(TestRoutesFrame)
#include "tst_routesframe.moc"
