// The main window as the hub that opens the other windows: a node's performances window, the
// stand-alone route dialog, and the windows that must go before the log they show.

#include "app/datetreemodel.h"
#include "app/datetreeview.h"
#include "frametestkit.h"
#include "app/treeobject.h"
#include "loggenerator.h"
#include "performances/performancesframe.h"
#include "performances/performancesmodel.h"
#include "resources/commands.h"
#include "routes/routedialog.h"
#include "platform/widgets/windowplacement.h"
#include "windowtestkit.h"

#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

// QTest keeps each data cell in a QVariant, so a column of std::optional<QPoint> needs its type
// declared here before addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(std::optional<QPoint>)

class TestWindowWiring final : public QObject {
    Q_OBJECT

private:
    // Made anew by init() before each test or data row and dropped by cleanup(), so no log carries
    // over into the next one. generatedLog() takes its paths from it and can only be called in
    // between.
    std::unique_ptr<ScratchDirectory> m_env;

    /** A named log of `records` performances over five routes, 2000 to 2002, with its routes. */
    QString generatedLog(std::uint32_t records)
    {
        LogGenerator generator;
        generator.records = records;
        generator.routes = 5;
        generator.firstYear = 2000;
        generator.years = 3;
        const QString path = m_env->path(QStringLiteral("log.dat"));
        generator.writePerformances(path);
        generator.writeRoutes(m_env->path(QString()));
        return path;
    }

    // Opens a node the way the keyboard does, through the tree's own key handling. A failed
    // QVERIFY returns from this helper and not from the caller, which then goes on to its own
    // check of the open windows.
    static void pressEnterOn(KorvaloFrame& frame, const DateKey& key)
    {
        TreeObject* node = frame.treeModel()->findNode(key);
        QVERIFY(node);
        // The tree acts on its current item, so the node has to be made current before the key is
        // sent.
        frame.tree()->setCurrentIndex(frame.treeModel()->indexOf(node));
        QTest::keyClick(frame.tree(), Qt::Key_Return);
    }

private slots:
    void init()
    {
        m_env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
        QVERIFY(m_env->isValid());
    }

    void cleanup() { m_env.reset(); }

    void enterOnANodeOpensItsOneWindow()
    {
        auto frame = frameOn(generatedLog(300));
        pressEnterOn(*frame, DateKeys::yearKey(2001));
        QCOMPARE(openWindows<PerformancesFrame>().size(), 1);
        PerformancesFrame* window = openWindows<PerformancesFrame>().first();
        QCOMPARE(window->windowTitle(), QStringLiteral("Performances for 2001"));
        // The window is shown before its rows are all in, so the row count below means something
        // only once loading has ended.
        QTRY_VERIFY(!window->isLoading());

        int inYear = 0;
        // The expected count comes from the log itself: each live performance of 2001 adds 1, any
        // other 0. Returning true keeps the walk going over all 300 records.
        frame->log().performances()->forEachLive(0, 300, [&inYear](std::uint32_t, const Performance& p) {
            inYear += p.date.year == 2001;
            return true;
        });
        // Without this an empty window would pass, as the next line would compare 0 with 0.
        QVERIFY(inYear > 0);
        QCOMPARE(window->model()->rowCount(), inYear);

        // Opening the node again brings back the same window instead of a second one.
        pressEnterOn(*frame, DateKeys::yearKey(2001));
        // Comparing with a list of the first pointer checks two things at once: there is one
        // window, and it is the one opened before.
        QCOMPARE(openWindows<PerformancesFrame>(), QList<PerformancesFrame*>{window});

        // Another node has a window of its own.
        pressEnterOn(*frame, DateKeys::kAllYears);
        QCOMPARE(openWindows<PerformancesFrame>().size(), 2);
    }

    void altROpensAStandAloneRouteDialog()
    {
        auto frame = frameOn(generatedLog(10));
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QTest::keyClick(frame.get(), Qt::Key_R, Qt::AltModifier);
        const QList<RouteDialog*> dialogs = openWindows<RouteDialog>();
        // The size is checked first because first() may not be called on an empty list; a failure
        // here leaves the test.
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(dialogs.first()->isStandAlone());
        QVERIFY(!dialogs.first()->editedRoute());
        QCOMPARE(dialogs.first()->pos(), QPoint(150, 150));
    }

    void routeRequestOpensARouteDialogThatOutlivesItsOpener()
    {
        auto frame = frameOn(generatedLog(10));
        auto* opener = new QWidget;
        // The route number 3 in the request is what the dialog must report as its edited route,
        // where the dialog opened by Alt+R has none.
        frame->openWindow({WindowRequest::Kind::RouteDialog, DateKeys::kAllYears, quint16{3}, -1, opener});
        const QList<RouteDialog*> dialogs = openWindows<RouteDialog>();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->editedRoute(), std::optional<quint16>(3));
        // A QPointer turns null when its object is destroyed. Qt deletes children with their
        // parent, so a dialog made a child of the opener would be gone after the delete below.
        QPointer<RouteDialog> dialog = dialogs.first();
        delete opener;
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
    }

    void altAndLetterWorkInEitherCase_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // The conversion gives the cell the exact type of the column: a lone Qt::AltModifier is an
        // enumerator, while joining two with | already makes the flags type.
        QTest::newRow("Alt+r") << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("Alt+R") << (Qt::AltModifier | Qt::ShiftModifier);
    }

    void altAndLetterWorkInEitherCase()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        auto frame = frameOn(generatedLog(10));
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QTest::keyClick(frame.get(), Qt::Key_R, modifiers);
        QCOMPARE(openWindows<RouteDialog>().size(), 1);
    }

    void aWindowWithNoSavedPlaceOpensWhollyOnTheScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<std::optional<QPoint>>("movedTo");
        // The empty optional means that move() is not called at all.
        QTest::newRow("too big, placed by the desktop") << QSize(5000, 4000) << std::optional<QPoint>();
        // Both size and place are wrong here: 5000 wide from x = -3000, the window would reach
        // from there to about x = 2000.
        QTest::newRow("too big, placed off the screen") << QSize(5000, 300) << std::optional<QPoint>(QPoint(-3000, 200));
        // The size should need no change in this row, only the position.
        QTest::newRow("placed past the corner") << QSize(300, 200) << std::optional<QPoint>(QPoint(20000, 20000));
    }

    void aWindowWithNoSavedPlaceOpensWhollyOnTheScreen()
    {
        QFETCH(QSize, size);
        QFETCH(std::optional<QPoint>, movedTo);

        QWidget window;
        window.resize(size);
        if (movedTo)
            window.move(*movedTo);
        // Nothing is stored under this name, so restore() has only the window's present size and
        // position to work from.
        WindowPlacement::restore(&window, QStringLiteral("NeverSaved"));
        const QRect available = window.screen()->availableGeometry();
        QVERIFY2(window.width() <= available.width() && window.height() <= available.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(window.width()).arg(window.height())));
        // Where the desktop places the window the test can't foretell the position, so only the
        // size is checked for that row.
        if (movedTo)
            QVERIFY(available.contains(QRect(window.pos(), window.size())));

        // A window that fits and has a place stays where it is.
        QWidget small;
        small.resize(200, 100);
        // Counted from the available area and not from 0, 0, since a panel may take up the top or
        // left edge of the screen.
        small.move(available.topLeft() + QPoint(40, 50));
        WindowPlacement::restore(&small, QStringLiteral("NeverSaved"));
        QCOMPARE(small.pos(), available.topLeft() + QPoint(40, 50));
        QCOMPARE(small.size(), QSize(200, 100));
    }

    void closingTheMainWindowTakesItsWindowsAlong()
    {
        // A log large enough that its window is still filling when the main window closes.
        auto frame = frameOn(generatedLog(400'000));
        pressEnterOn(*frame, DateKeys::kAllYears);
        // value(0) gives a null pointer for an empty list, so a missing window is reported by the
        // QVERIFY below.
        QPointer<PerformancesFrame> window = openWindows<PerformancesFrame>().value(0);
        QVERIFY(window);
        frame->command(Commands::CreateRoute);
        QPointer<RouteDialog> dialog = openWindows<RouteDialog>().value(0);
        QVERIFY(dialog);
        // The point of the test is a close in the middle of a fill; had the window finished by
        // now, the checks below would prove less.
        QVERIFY(window->isLoading());

        QVERIFY(frame->close());
        // Gone before the log they work on is released, however far the fill had come.
        QVERIFY(!window);
        QVERIFY(!dialog);
        // The frame lives until here, so the two windows checked above went with close() and not
        // with the frame's destructor.
        frame.reset();
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestWindowWiring)
#include "tst_windowwiring.moc"
