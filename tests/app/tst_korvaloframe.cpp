// The main window on real widgets: start-up, the date tree, menus and hints, accelerators,
// closing, window positions and the node windows.

#include "app/datetreemodel.h"
#include "app/datetreeview.h"
#include "fixturelogs.h"
#include "frametestkit.h"
#include "loggenerator.h"
#include "performances/performancesframe.h"
#include "performances/performancesmodel.h"
#include "menutestkit.h"
#include "platform/cerror.h"
#include "platform/profile.h"
#include "resources/commands.h"
#include "windowtestkit.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include <memory>

namespace {

/** The labels of the tree, one line per node, indented by depth: "All years", " 1996", "  May". */
QStringList treeLines(const QAbstractItemModel& model, const QModelIndex& parent = {}, int depth = 0)
{
    // A node's own line comes before those of its children, and a level adds one space. The order
    // of the lines is thus the order in which a fully expanded tree shows them.
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        lines << QString(depth, QLatin1Char(' ')) + index.data().toString();
        lines << treeLines(model, index, depth + 1);
    }
    return lines;
}

// Puts the workout on the first of the month. Year and month alone decide which nodes the tree
// needs, so the day does not matter to these tests.
Performance performanceOn(quint16 year, quint8 month)
{
    Performance p;
    p.date = Date{1, month, year};
    return p;
}

/** One line per item, "&File/&New", the way the menu shows it. */
QStringList menuLines(const QMenu& menu, const QString& prefix = {})
{
    // A submenu is listed first by its own text and then item by item with that text as prefix, so
    // "&Help" is followed by "&Help/Help &index". Separators carry the prefix too, which is why
    // the one in the Help menu reads "&Help/----".
    QStringList lines;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines << prefix + QStringLiteral("----");
            continue;
        }
        lines << prefix + action->text();
        if (action->menu())
            lines << menuLines(*action->menu(), prefix + action->text() + QLatin1Char('/'));
    }
    return lines;
}

} // namespace

// The tests start a frame on a copy of the fixture or on the untitled log and act on its widgets,
// mostly through events sent the way the window system would send them. What they check is the
// tree as text, the visible menu, the status line or the stored window position.
class TestKorvaloFrame final : public QObject {
    Q_OBJECT

private:
    // Holds the logs, the untitled log and the saved window positions of one test. A fresh one per
    // test means that no test starts with the position another one saved.
    std::unique_ptr<ScratchDirectory> m_env;
    /** Where the log that the tests copy in is built, once; nothing writes to it. */
    QTemporaryDir m_built;
    // Set once by initTestCase(). Tests that save workouts or hold the file open do so on copies.
    QString m_fixture;

private slots:
    // A failure here stops the run before the first test, as the tests that copy the fixture would
    // have nothing to copy.
    void initTestCase()
    {
        QVERIFY(m_built.isValid());
        m_fixture = FixtureLogs::unsortedLog().writePerformances(m_built.filePath(QStringLiteral("unsorted.log")));
    }

    void init()
    {
        m_env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
        QVERIFY(m_env->isValid());
    }

    // Frames and files are locals of the test function and are gone by now, so nothing in the
    // directory is still open when it is removed.
    void cleanup() { m_env.reset(); }

    void startsUntitledWithAllYearsOnly()
    {
        auto frame = frameOn(std::nullopt);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - Untitled"));
        QVERIFY(frame->log().isUntitled());
        QCOMPARE(treeLines(*frame->treeModel()), QStringList{QStringLiteral("All years")});
        QVERIFY(QFile::exists(m_env->untitledPath()));
        // The routes of the untitled log are those of the start-up directory.
        QVERIFY(QFile::exists(QDir(m_env->startDirectory()).filePath(QStringLiteral("routes.dat"))));
        QCOMPARE(frame->informationLine()->text(), QStringLiteral("Click right mouse button for context menu"));
    }

    void startsNamed_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("existing log") << true;
        QTest::newRow("missing log is created") << false;
    }

    // A name on the command line opens that log if it exists and creates it if it does not. In
    // both cases the current directory moves to the log's directory and no untitled log is left
    // behind.
    void startsNamed()
    {
        QFETCH(bool, exists);
        const QString path = exists ? m_env->copyFixture(m_fixture, QStringLiteral("logs/mine.log"))
                                    : m_env->path(QStringLiteral("logs/new.log"));
        // For the missing log nothing has made the directory yet. For the copied one it exists
        // already, and mkpath() then changes nothing.
        QDir().mkpath(m_env->path(QStringLiteral("logs")));
        auto frame = frameOn(path);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - ") + path);
        QVERIFY(!frame->log().isUntitled());
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(m_env->untitledPath()));
        QCOMPARE(QDir::currentPath(), m_env->path(QStringLiteral("logs")));
        // The fixture gives All years, 1996 with May, and 1997 with January and March, so 6 lines.
        // A log just created has All years alone.
        QCOMPARE(treeLines(*frame->treeModel()).size(), exists ? 6 : 1);
    }

    void startOnUnopenableLogThrows()
    {
        const QString path = m_env->copyFixture(m_fixture, QStringLiteral("held.log"));
        PerformancesFile holder;
        // The holder keeps the file open until the end of the test, so the frame cannot get hold
        // of it and passes the error on to whoever makes it.
        holder.open(path);
        QVERIFY_THROWS_EXCEPTION(CError, frameOn(path));
    }

    // The untitled log has no name the user would know, so a second start on it gets a message of
    // its own, while a named log that is held is reported by its path.
    void secondCopyOnTheUntitledLogSaysSo()
    {
        auto first = frameOn(std::nullopt);
        Performance workout;
        workout.date = Date{1, 1, 2000};
        // Gives the held file some contents, so that a second start that emptied it would be
        // noticed in the comparison below.
        first->log().savePerformance(workout, -1);
        const QByteArray held = ScratchDirectory::readFile(m_env->untitledPath());
        QString text;
        try {
            // The frame is not kept; the constructor is expected to throw. If it did not, the text
            // would stay empty and the comparison after the catch would fail.
            frameOn(std::nullopt);
        } catch (const CError& error) {
            text = error.text();
        }
        QCOMPARE(text, QStringLiteral("Korvalo is already running with the untitled log."));
        // The first copy's log is left alone.
        QCOMPARE(ScratchDirectory::readFile(m_env->untitledPath()), held);
        QVERIFY(first->log().isUntitled());
        // A named log held elsewhere is named, as before.
        const QString path = m_env->copyFixture(m_fixture, QStringLiteral("held.log"));
        PerformancesFile holder;
        holder.open(path);
        try {
            frameOn(path);
        } catch (const CError& error) {
            text = error.text();
        }
        // If the second start did not throw, the text would still be the message about the
        // untitled log, which does not contain this path.
        QVERIFY(text.contains(path));
    }

    void treeOfUnsortedLog()
    {
        auto frame = frameOn(m_env->copyFixture(m_fixture, QStringLiteral("unsorted.log")));
        // The tester watches the model and fails the test when indexes, parents or row counts
        // contradict each other.
        QAbstractItemModelTester tester(frame->treeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList expected = {
            QStringLiteral("All years"), QStringLiteral(" 1996"),    QStringLiteral("  May"),
            QStringLiteral(" 1997"),     QStringLiteral("  January"), QStringLiteral("  March"),
        };
        QCOMPARE(treeLines(*frame->treeModel()), expected);
        QVERIFY(frame->tree()->isExpanded(frame->treeModel()->index(0, 0)));
    }

    // The third column is the number of insert signals and not of records: a new year brings
    // itself and its month, so 2; a new month in a known year brings 1; a month already in the
    // tree brings 0.
    void savingAPerformanceEnsuresItsNodes_data()
    {
        QTest::addColumn<quint16>("year");
        QTest::addColumn<quint8>("month");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<QStringList>("expected");
        const QString all = QStringLiteral("All years");
        QTest::newRow("month of a known year") << quint16(1997) << quint8(2) << 1
            << QStringList{all, " 1996", "  May", " 1997", "  January", "  February", "  March"};
        QTest::newRow("earlier year") << quint16(1990) << quint8(12) << 2
            << QStringList{all, " 1990", "  December", " 1996", "  May", " 1997", "  January", "  March"};
        QTest::newRow("later year") << quint16(2003) << quint8(1) << 2
            << QStringList{all, " 1996", "  May", " 1997", "  January", "  March", " 2003", "  January"};
        QTest::newRow("known month") << quint16(1996) << quint8(5) << 0
            << QStringList{all, " 1996", "  May", " 1997", "  January", "  March"};
    }

    void savingAPerformanceEnsuresItsNodes()
    {
        QFETCH(quint16, year);
        QFETCH(quint8, month);
        QFETCH(int, inserted);
        QFETCH(QStringList, expected);
        auto frame = frameOn(m_env->copyFixture(m_fixture, QStringLiteral("unsorted.log")));
        QAbstractItemModelTester tester(frame->treeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Both spies are attached after the frame has loaded its log, so they see just what the
        // saving causes.
        QSignalSpy resets(frame->treeModel(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(frame->treeModel(), &QAbstractItemModel::rowsInserted);

        frame->log().savePerformance(performanceOn(year, month), -1);

        // A reset would make the view forget which nodes are expanded and selected. New nodes
        // therefore have to arrive as inserted rows, at their sorted place.
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserts.count(), inserted);
        QCOMPARE(treeLines(*frame->treeModel()), expected);
    }

    void menusHoldEveryItem_data()
    {
        QTest::addColumn<bool>("overNode");
        QTest::addColumn<QStringList>("expected");
        // The rows spell out both menus completely and in order, so an item added, moved or
        // renamed has to be changed here too. Text after a tab is the shortcut shown at the right
        // edge of the item.
        QTest::newRow("item menu") << true
            << QStringList{"Open &Performances", "&Summary", "&Summary/&Date", "&Summary/&Route",
                           "&Graph", "&Graph/&Weight", "&Graph/&Heart rate"};
        QTest::newRow("background menu") << false
            << QStringList{"&File", "&File/&New", "&File/&Open...", "&File/&Save as...", "&Settings...",
                           "&Create", "&Create/&Route...\tAlt+R", "&Create/&Performance...\tAlt+P", "Open &Routes",
                           "----", "&Undo\tCtrl+Z", "Re&do\tCtrl+Shift+Z", "----", "&Export CSV...", "&Import CSV...",
                           "Import &activities...", "----",
                           "&Help", "&Help/Help &index", "&Help/&General help", "&Help/&Using help", "&Help/&Keys",
                           "&Help/----", "&Help/&Product Information..."};
    }

    void menusHoldEveryItem()
    {
        QFETCH(bool, overNode);
        QFETCH(QStringList, expected);
        auto frame = frameOn(std::nullopt);
        QCOMPARE(menuLines(overNode ? *frame->itemMenu() : *frame->backgroundMenu()), expected);
    }

    void rightClickOpensTheMenuOfWhatIsUnderIt()
    {
        auto frame = frameOn(m_env->copyFixture(m_fixture, QStringLiteral("unsorted.log")));
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        DateTreeView* tree = frame->tree();
        // Years are sorted, so under All years 1996 is row 0 and 1997 is row 1. The check that
        // follows makes sure the rest of the test works on the node it means.
        const QModelIndex year1997 = frame->treeModel()->index(1, 0, frame->treeModel()->index(0, 0));
        QCOMPARE(year1997.data().toString(), QStringLiteral("1997"));

        const QPoint onNode = tree->visualRect(year1997).center();
        // visualRect() gives viewport coordinates, so the event goes to the viewport. The global
        // position is passed along as well, as a context menu event carries both.
        QContextMenuEvent overNode(QContextMenuEvent::Mouse, onNode, tree->viewport()->mapToGlobal(onNode));
        QApplication::sendEvent(tree->viewport(), &overNode);
        QVERIFY(frame->itemMenu()->isVisible());
        QVERIFY(!frame->backgroundMenu()->isVisible());
        // The right click also picks the node under it, because the commands of the item menu act
        // on the current key.
        QCOMPARE(frame->currentKey(), DateKeys::yearKey(1997));
        // The first menu is hidden so that the next checks do not find it still open.
        frame->itemMenu()->hide();

        const QPoint empty(5, tree->viewport()->height() - 5);
        // Makes sure that the point near the lower left corner really is below the last node.
        QVERIFY(!tree->indexAt(empty).isValid());
        QContextMenuEvent overSpace(QContextMenuEvent::Mouse, empty, tree->viewport()->mapToGlobal(empty));
        QApplication::sendEvent(tree->viewport(), &overSpace);
        QVERIFY(frame->backgroundMenu()->isVisible());
        QVERIFY(!frame->itemMenu()->isVisible());
        frame->backgroundMenu()->hide();
    }

    // A menu asked for by key has no meaningful mouse position, so the selection decides: with no
    // node the background menu opens, with a current node the item menu. The event names the same
    // point both times to show that the point does not count.
    void keyboardMenuFollowsTheSelection()
    {
        auto frame = frameOn(std::nullopt);
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        DateTreeView* tree = frame->tree();
        // No current node (the focus may have made the first one current).
        tree->selectionModel()->clear();
        QContextMenuEvent nothingSelected(QContextMenuEvent::Keyboard, QPoint(1, 1), tree->viewport()->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(tree->viewport(), &nothingSelected);
        QVERIFY(frame->backgroundMenu()->isVisible());
        frame->backgroundMenu()->hide();

        tree->setCurrentIndex(frame->treeModel()->index(0, 0));
        QContextMenuEvent rootSelected(QContextMenuEvent::Keyboard, QPoint(1, 1), tree->viewport()->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(tree->viewport(), &rootSelected);
        QVERIFY(frame->itemMenu()->isVisible());
        frame->itemMenu()->hide();

        // Escape lets go of the node, and the menu key brings up the background menu again.
        tree->setFocus();
        // Escape has to clear the selection, or a keyboard user would have no way back to the
        // background menu.
        QTest::keyClick(tree, Qt::Key_Escape);
        QVERIFY(tree->selectionModel()->selectedIndexes().isEmpty());
    }

    void menuKeyOpensTheMenuOfTheCurrentNode_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("shift+f10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    // Both keys must open the item menu of the current node, close to that node, even though the
    // node is current without being selected.
    void menuKeyOpensTheMenuOfTheCurrentNode()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);

        auto frame = frameOn(m_env->copyFixture(m_fixture, QStringLiteral("unsorted.log")));
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        DateTreeView* tree = frame->tree();
        tree->setFocus();
        // Current as the focus leaves it, with nothing selected.
        const QModelIndex year1997 = frame->treeModel()->index(1, 0, frame->treeModel()->index(0, 0));
        // NoUpdate moves the current index and leaves the selection alone, which is the state a
        // tree is in when it has just received the focus.
        tree->selectionModel()->setCurrentIndex(year1997, QItemSelectionModel::NoUpdate);
        QVERIFY(tree->selectionModel()->selectedIndexes().isEmpty());

        QTest::keyClick(tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (key == Qt::Key_Menu) {
            // The window system follows the key with a keyboard menu request to the focus widget.
            const QPoint pos = tree->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, pos, tree->mapToGlobal(pos));
            QApplication::sendEvent(tree, &request);
        }
        QVERIFY(frame->itemMenu()->isVisible());
        QVERIFY(!frame->backgroundMenu()->isVisible());
        QCOMPARE(frame->currentKey(), DateKeys::yearKey(1997));
        const QRect node = tree->visualRect(year1997);
        const QPoint nodeCentre = tree->viewport()->mapToGlobal(node.center());
        // The top of the menu may be off by up to the height of the node from its centre, which
        // leaves room for the style's frame and margins but not for a menu at some other place.
        QVERIFY(qAbs(frame->itemMenu()->pos().y() - nodeCentre.y()) <= node.height());
        frame->itemMenu()->hide();

        // Escape lets go of the node: the key brings up the background menu.
        QTest::keyClick(tree, Qt::Key_Escape);
        // The node was current but not selected, so Escape has to clear the current node too, and
        // not merely the selection.
        QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(frame->backgroundMenu()->isVisible());
        frame->backgroundMenu()->hide();
    }

    void highlightedItemShowsItsHint_data()
    {
        QTest::addColumn<bool>("inItemMenu");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("hint");
        QTest::newRow("Open Performances") << true << int(Commands::OpenPerformances) << "Open performances for selected year or month";
        QTest::newRow("Summary submenu") << true << int(Commands::SummaryMenu) << "Show Summary menu";
        QTest::newRow("Heart rate") << true << int(Commands::HeartRateGraph) << "Graph heart rate for selected year or month";
        QTest::newRow("File submenu") << false << int(Commands::FileMenu) << "Show File menu";
        QTest::newRow("Save as") << false << int(Commands::SaveAs) << "Save current file as another file";
        QTest::newRow("Settings") << false << int(Commands::Settings) << "Show settings dialog";
        QTest::newRow("Create performance") << false << int(Commands::CreatePerformance) << "Create a new performance";
        QTest::newRow("Keys") << false << int(Commands::KeysHelp) << "Show shortcut keys";
        QTest::newRow("Product information") << false << int(Commands::ProductInformation) << "Show product information";
    }

    // A hint appears in the status line while its item is highlighted and goes when the menus
    // close. The item may sit in the top menu or one level down, and the test opens whichever menu
    // holds it.
    void highlightedItemShowsItsHint()
    {
        QFETCH(bool, inItemMenu);
        QFETCH(int, id);
        QFETCH(QString, hint);
        auto frame = frameOn(std::nullopt);
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QMenu* top = inItemMenu ? frame->itemMenu() : frame->backgroundMenu();
        QAction* action = findAction(*top, id);
        QVERIFY(action);
        // The menu that really contains the action. It stays the top menu unless the search below
        // finds the action in a submenu.
        QMenu* holder = top;
        if (!top->actions().contains(action)) {
            for (QAction* sub : top->actions()) {
                if (sub->menu() && sub->menu()->actions().contains(action)) {
                    top->popup(frame->mapToGlobal(QPoint(10, 10)));
                    QVERIFY(top->isVisible());
                    // The top menu keeps the submenu's entry highlighted, as it would be after the
                    // user has opened it, and the submenu is then shown at the right edge of that
                    // entry.
                    top->setActiveAction(sub);
                    holder = sub->menu();
                    holder->popup(top->mapToGlobal(top->actionGeometry(sub).topRight()));
                }
            }
        } else {
            top->popup(frame->mapToGlobal(QPoint(10, 10)));
        }
        QVERIFY(holder->isVisible());
        holder->setActiveAction(action);
        QCOMPARE(frame->statusBar()->currentMessage(), hint);

        // Both menus are hidden, because a submenu opened by hand need not close with the one
        // above it.
        top->hide();
        holder->hide();
        QCOMPARE(frame->statusBar()->currentMessage(), QString());
        // A temporary status message covers the ordinary widgets of a status bar, so the line with
        // the general advice must be back once the message is cleared.
        QVERIFY(frame->informationLine()->isVisible());
    }

    void closing_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("useF3");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("untitled, Yes") << false << false << QMessageBox::Yes << true;
        QTest::newRow("untitled, No") << false << false << QMessageBox::No << false;
        QTest::newRow("untitled, F3, Yes") << false << true << QMessageBox::Yes << true;
        QTest::newRow("untitled, F3, No") << false << true << QMessageBox::No << false;
        QTest::newRow("named, no question") << true << false << QMessageBox::NoButton << true;
        QTest::newRow("named, F3, no question") << true << true << QMessageBox::NoButton << true;
    }

    // An untitled log with a workout is given up only after a Yes; a named log has its workouts in
    // its file already and closes without a word. F3 must behave exactly like closing the window.
    void closing()
    {
        QFETCH(bool, named);
        QFETCH(bool, useF3);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, closes);
        const QString log = m_env->copyFixture(m_fixture, QStringLiteral("named.log"));
        auto frame = frameOn(named ? std::optional<QString>(log) : std::nullopt);
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // An untitled log without workouts would have nothing to lose, so one is saved to make the
        // question appear.
        frame->log().savePerformance(performanceOn(2001, 4), -1);

        ModalAnswer box = ModalAnswer::pressing(answer);
        if (useF3)
            QTest::keyClick(frame.get(), Qt::Key_F3);
        else
            frame->close();

        // Named logs must not bring up the box, and untitled ones must. The rows for named logs
        // therefore carry NoButton as their answer.
        QCOMPARE(box.seen(), !named);
        if (!named) {
            QCOMPARE(box.title(), QStringLiteral("Whoa!"));
            QCOMPARE(box.text(), QStringLiteral("Untitled not saved. Are you sure you want to exit?"));
        }
        QCOMPARE(frame->isVisible(), !closes);
        // The window position is written when the frame really closes. After No the profile must
        // still have no entry for it.
        QCOMPARE(!Profile::programProfile(QString()).readPlacement(KorvaloFrame::kPlacementKey).isEmpty(), closes);
        if (named) {
            // The five records of the fixture and the one saved above: closing keeps a workout
            // that was added to a named log.
            QCOMPARE(QFileInfo(log).size(), qint64(6 * PerformanceRecord::kSize));
        } else {
            // Only Yes throws the untitled log away; after No the same log is still open.
            QCOMPARE(QFile::exists(m_env->untitledPath()), !closes);
            if (!closes)
                QCOMPARE(frame->log().performances()->count(), 1u);
        }
    }

    void positionIsRestored()
    {
        QRect placed;
        {
            auto frame = frameOn(m_env->copyFixture(m_fixture, QStringLiteral("a.log")));
            QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
            frame->setGeometry(QRect(123, 87, 512, 444));
            QCOMPARE(frame->geometry().size(), QSize(512, 444));
            // Read back instead of taken from the requested rectangle, since the window system may
            // put the window somewhere else than asked.
            placed = frame->geometry();
            // Closing stores the position, and the end of the scope then destroys the frame and
            // lets go of the log, so that the second frame can open it.
            QVERIFY(frame->close());
        }
        // Names the copy made above instead of copying again; the log is already in the directory.
        auto again = frameOn(m_env->path(QStringLiteral("a.log")));
        QCOMPARE(again->geometry(), placed);
    }

    void firstStartUsesTheDefaultSize()
    {
        auto frame = frameOn(std::nullopt);
        // The scratch directory is new, so there is no stored position and the frame has to choose
        // a size itself. The limits below are loose because the exact size depends on the screen.
        QVERIFY(Profile::programProfile(QString()).readPlacement(KorvaloFrame::kPlacementKey).isEmpty());
        QVERIFY(frame->isVisible());
        QVERIFY(frame->width() >= 300 && frame->height() >= 300);
    }

    void openingANodeBringsItsWindowBack()
    {
        // The log's one route, so that the real window opened below lists its rows without a word.
        LogGenerator routes;
        routes.routes = 1;
        routes.writeRoutes(m_env->path(QString()));
        auto frame = frameOn(m_env->copyFixture(m_fixture, QStringLiteral("unsorted.log")));
        TreeObject* march = frame->treeModel()->findNode(DateKeys::monthKey(1997, 3));
        QVERIFY(march);
        auto* window = new QWidget;
        // With this attribute close() also schedules the destruction of the widget, which happens
        // later in the event loop and not inside close().
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        march->setPerformancesWindow(window);

        // A day is looked up by its month: 17 March 1997 leads to the node of March 1997, which
        // already has a window. That window must come forward and not be replaced.
        frame->openPerformancesForKey(Date{17, 3, 1997});
        QCOMPARE(march->performancesWindow(), window);

        // A closed window is gone for the node even while it waits to be destroyed; opening the
        // node again makes a new performances window for it.
        QPointer<QWidget> closing(window);
        window->close();
        // The widget still exists at this moment, so the node cannot go by the pointer alone; a
        // window that has been closed must not count as open.
        QVERIFY(!march->hasOpenWindow());
        frame->openNode(*march);
        QVERIFY(march->hasOpenWindow());
        auto* reopened = qobject_cast<PerformancesFrame*>(march->performancesWindow());
        QVERIFY(reopened);
        QCOMPARE(reopened->windowTitle(), QStringLiteral("Performances for March 1997"));
        // The list loads while events are handled, and its row count means something only after
        // that. The fixture has two workouts in March 1997.
        QTRY_VERIFY(!reopened->isLoading());
        QCOMPARE(reopened->model()->rowCount(), 2);
        QCOMPARE(march->performancesWindow(), reopened);
        QTRY_VERIFY(!closing);
    }

    // Node windows show records of the log that is open, so they have to go when another log takes
    // its place. One window hangs on All years and one on 1996, to cover more than one level of
    // the tree.
    void loadingAnotherLogClosesNodeWindows()
    {
        auto frame = frameOn(m_env->copyFixture(m_fixture, QStringLiteral("unsorted.log")));
        QPointer<QWidget> windows[2] = {new QWidget, new QWidget};
        frame->treeModel()->findNode(DateKeys::kAllYears)->setPerformancesWindow(windows[0]);
        frame->treeModel()->findNode(DateKeys::yearKey(1996))->setPerformancesWindow(windows[1]);
        for (QWidget* window : windows) {
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
        }
        // The open log has a name, so New goes ahead without a question that would need an answer.
        frame->command(Commands::New);
        for (const QPointer<QWidget>& window : windows)
            QTRY_VERIFY(!window);
        QCOMPARE(treeLines(*frame->treeModel()), QStringList{QStringLiteral("All years")});
    }
};

QTEST_MAIN(TestKorvaloFrame)
#include "tst_korvaloframe.moc"
