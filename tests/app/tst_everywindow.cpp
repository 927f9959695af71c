// Every kind of window, opened from the main window on a small log: each of its menus gives
// every item a letter of its own, F1 shows the window's own section of the help file, and a
// second window of a kind opens off the first, wholly on the screen.

#include "app/helpviewer.h"
#include "frametestkit.h"
#include "loggenerator.h"
#include "performances/performancedialog.h"
#include "platform/programpaths.h"
#include "platform/widgets/windowplacement.h"
#include "resources/helppanels.h"
#include "routes/routedialog.h"
#include "windowtestkit.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QtTest>

#include <memory>
#include <optional>

using Kind = WindowRequest::Kind;

// Lets the optional kind travel through the QVariant of a test column. It has to stand at global
// scope, ahead of the first addColumn and QFETCH that use it.
Q_DECLARE_METATYPE(std::optional<Kind>)

namespace {

/** What is wrong with the letters of `menu` and of its submenus, one line each. */
QStringList letterFaults(const QMenu& menu, const QString& path)
{
    QStringList faults;
    // Made anew for each menu, so a submenu may use a letter that its parent menu uses as well.
    QHash<QKeySequence, QString> taken;
    for (const QAction* action : menu.actions()) {
        // Separators and hidden items cannot be reached by a letter, so they neither need one nor
        // block one.
        if (action->isSeparator() || !action->isVisible())
            continue;
        // Drops the shortcut text after the tab: "&Redo\tCtrl+Shift+Z" becomes "&Redo".
        const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        // Gives Alt and the letter after the ampersand, Alt+R for "Open &Routes", and an empty
        // sequence when nothing is marked.
        const QKeySequence letter = QKeySequence::mnemonic(text);
        // The first item keeps its letter in `taken`, so a third item with the same letter is
        // reported against the first one too.
        if (letter.isEmpty())
            faults << QStringLiteral("%1: \"%2\" has no letter").arg(path, text);
        else if (taken.contains(letter))
            faults << QStringLiteral("%1: \"%2\" and \"%3\" share %4").arg(path, taken[letter], text, letter.toString());
        else
            taken.insert(letter, text);
        // Goes down into the submenu with its name added to the path: "menu" and "&Summary" give
        // "menu/Summary".
        if (action->menu())
            faults << letterFaults(*action->menu(), path + QLatin1Char('/') + QString(text).remove(QLatin1Char('&')));
    }
    return faults;
}

// Climbs from the widget itself through its parents, so a menu at any depth below a calendar is
// found; a null widget gives false.
bool insideACalendar(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const QCalendarWidget*>(widget))
            return true;
    }
    return false;
}

/**
 * The menus the program built for `window`, each with its submenus: not those of the toolkit's
 * own controls (the month list of a calendar).
 */
QList<QMenu*> menusOf(const QWidget& window)
{
    QList<QMenu*> menus;
    // The search is recursive and returns submenus too. They are left out here because
    // letterFaults() reaches them through their parent menu and would otherwise report them twice.
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        if (!qobject_cast<QMenu*>(menu->parentWidget()) && !insideACalendar(menu))
            menus << menu;
    }
    return menus;
}

} // namespace

// Every test starts with a main window on a freshly generated log. Windows are opened by sending
// that frame a request, and openWindow() finds the result among the application's top-level
// widgets, so the tests take the same path as the program.
class TestEveryWindow final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<KorvaloFrame> m_frame;

    /** Opens the window `kind` asks for through the main window, for `key`; the main window itself for none. */
    QWidget* openWindow(std::optional<Kind> kind, const DateKey& key = DateKeys::kAllYears)
    {
        if (!kind)
            return m_frame.get();
        // The windows there beforehand are noted, so that the new one can be recognised by not
        // being among them.
        const QWidgetList open = QApplication::topLevelWidgets();
        const QSet<QWidget*> before(open.cbegin(), open.cend());
        m_frame->openWindow(WindowRequest{.kind = *kind, .key = key, .route = quint16{1}, .owner = m_frame.get()});
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The performance form brings a route dialog along as a second new window, and the
            // order of top-level widgets is not fixed. Skipping the dialog makes sure that the
            // form is returned.
            if (!before.contains(widget) && widget->isVisible() && !widget->inherits("RouteDialog"))
                return widget;
        }
        // Null when no new window appeared, for instance because the request led to one already
        // open; callers check for it.
        return nullptr;
    }

    // The caller has to add the "kind" column first. An empty optional stands for the main window,
    // which is not opened by a request.
    static void addWindowRows()
    {
        QTest::newRow("main window") << std::optional<Kind>();
        QTest::newRow("performances") << std::optional<Kind>(Kind::Performances);
        QTest::newRow("routes") << std::optional<Kind>(Kind::RoutesWindow);
        QTest::newRow("date summary") << std::optional<Kind>(Kind::DateSummary);
        QTest::newRow("route summary") << std::optional<Kind>(Kind::RouteSummary);
        QTest::newRow("weight graph") << std::optional<Kind>(Kind::WeightGraph);
        QTest::newRow("heart rate graph") << std::optional<Kind>(Kind::HeartRateGraph);
        QTest::newRow("route graph") << std::optional<Kind>(Kind::RouteGraph);
        QTest::newRow("distance graph") << std::optional<Kind>(Kind::DistanceGraph);
    }

private slots:
    void init()
    {
        m_env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
        QVERIFY(m_env->isValid());
        // Two years from 2020 on cover 2020 and 2021, the years whose keys the placement tests ask
        // for.
        const LogGenerator generator{.records = 40, .routes = 3, .firstYear = 2020, .years = 2};
        const QString log = m_env->path(QStringLiteral("log.dat"));
        generator.writePerformances(log);
        generator.writeRoutes(m_env->path(QString()));
        // The log and the routes have to be on disk before the frame opens them.
        m_frame = frameOn(log);
        m_frame->show();
    }

    void cleanup()
    {
        // The frame goes first, while the directory with its files still exists.
        m_frame.reset();
        m_env.reset();
    }

    void everyMenuGivesEachItemALetterOfItsOwn_data()
    {
        QTest::addColumn<std::optional<Kind>>("kind");
        addWindowRows();
    }

    void everyMenuGivesEachItemALetterOfItsOwn()
    {
        QFETCH(std::optional<Kind>, kind);
        QWidget* window = openWindow(kind);
        QVERIFY(window);
        const QList<QMenu*> menus = menusOf(*window);
        // Without this check a window whose menus were not found would pass with nothing examined.
        QVERIFY2(!menus.isEmpty(), window->metaObject()->className());
        QStringList faults;
        for (int i = 0; i < menus.size(); ++i)
            faults << letterFaults(*menus[i], QStringLiteral("%1 menu %2").arg(QLatin1String(window->metaObject()->className())).arg(i + 1));
        // Faults are gathered from all menus before the check, so a single failure names every one
        // of them.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Guards the test above: a walk that overlooked faults would let every window pass. Its menu
    // holds one clash, two items without a letter and a hidden item that must go unreported.
    void theWalkFindsAClashAndAMissingLetter()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Open &Routes"));
        menu.addAction(QStringLiteral("&Redo\tCtrl+Shift+Z"));
        menu.addAction(QStringLiteral("Settings..."));
        menu.addSeparator();
        menu.addAction(QStringLiteral("&Hidden"))->setVisible(false);
        QMenu* sub = menu.addMenu(QStringLiteral("&Summary"));
        sub->addAction(QStringLiteral("Date"));
        // Has a letter that no other visible item uses, so of the submenu only "Date" is reported.
        sub->addAction(QStringLiteral("&Hidden too"));
        QCOMPARE(letterFaults(menu, QStringLiteral("menu")),
                 (QStringList{"menu: \"Open &Routes\" and \"&Redo\" share Alt+R", "menu: \"Settings...\" has no letter",
                              "menu/Summary: \"Date\" has no letter"}));
    }

    void f1ShowsTheWindowsOwnSectionOfTheHelp_data()
    {
        QTest::addColumn<std::optional<Kind>>("kind");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("main window") << std::optional<Kind>() << QString::number(HelpPanels::kFrameWindow);
        QTest::newRow("performances") << std::optional<Kind>(Kind::Performances) << QString::number(HelpPanels::kPerformancesWindow);
        QTest::newRow("routes") << std::optional<Kind>(Kind::RoutesWindow) << QString::number(HelpPanels::kRoutesWindow);
        QTest::newRow("date summary") << std::optional<Kind>(Kind::DateSummary) << QString::number(HelpPanels::kDateSummary);
        QTest::newRow("route summary") << std::optional<Kind>(Kind::RouteSummary) << QString::number(HelpPanels::kRouteSummary);
        // Weight and heart rate share one section of the help, so both rows expect the same
        // anchor.
        QTest::newRow("weight graph") << std::optional<Kind>(Kind::WeightGraph) << QString::number(HelpPanels::kBodyGraph);
        QTest::newRow("heart rate graph") << std::optional<Kind>(Kind::HeartRateGraph) << QString::number(HelpPanels::kBodyGraph);
        QTest::newRow("route graph") << std::optional<Kind>(Kind::RouteGraph) << QString::number(HelpPanels::kRouteGraph);
        QTest::newRow("distance graph") << std::optional<Kind>(Kind::DistanceGraph) << QString::number(HelpPanels::kDistanceGraph);
    }

    void f1ShowsTheWindowsOwnSectionOfTheHelp()
    {
        QFETCH(std::optional<Kind>, kind);
        QFETCH(QString, anchor);
        // QFile::copy refuses to overwrite, so this also fails if the scratch directory already
        // holds a help file.
        QVERIFY(QFile::copy(QFINDTESTDATA("../../resources/help/korvalo-help.html"), ProgramPaths::helpPath()));
        // The frame is its parent and deletes it, so the test must not.
        auto* help = new HelpViewer(ProgramPaths::helpPath(), m_frame.get());
        QWidget* window = openWindow(kind);
        QVERIFY(window);
        window->activateWindow();
        // The application has a focus widget only while one of its windows is active, so the wait
        // has to come before the question.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The list, tree or plot that has the focus when the window opens.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // If the focus had stayed in another window, the key would ask for that window's section
        // instead.
        QCOMPARE(focus->window(), window);

        QTest::keyClick(focus, Qt::Key_F1);

        QVERIFY(help->isVisible());
        QCOMPARE(help->currentAnchor(), anchor);
    }

    void aSecondWindowOfAKindOpensOffTheFirst_data()
    {
        QTest::addColumn<std::optional<Kind>>("kind");
        QTest::newRow("performance form") << std::optional<Kind>(Kind::PerformanceDialog);
        QTest::newRow("performances") << std::optional<Kind>(Kind::Performances);
        QTest::newRow("date summary") << std::optional<Kind>(Kind::DateSummary);
        QTest::newRow("route summary") << std::optional<Kind>(Kind::RouteSummary);
        QTest::newRow("weight graph") << std::optional<Kind>(Kind::WeightGraph);
        QTest::newRow("route graph") << std::optional<Kind>(Kind::RouteGraph);
        QTest::newRow("distance graph") << std::optional<Kind>(Kind::DistanceGraph);
    }

    void aSecondWindowOfAKindOpensOffTheFirst()
    {
        QFETCH(std::optional<Kind>, kind);
        QWidget* first = openWindow(kind, DateKeys::kAllYears);
        QVERIFY(first);
        QVERIFY(QTest::qWaitForWindowExposed(first));
        // A year of its own: the performances window of a node is unique.
        QWidget* second = openWindow(kind, DateKeys::yearKey(2021));
        QVERIFY(second);
        QVERIFY(second != first);
        QVERIFY(QTest::qWaitForWindowExposed(second));

        // Exactly one step to the right and one down from the first window.
        QCOMPARE(second->pos(), first->pos() + QPoint(WindowPlacement::kCascadeStep, WindowPlacement::kCascadeStep));
        const QRect available = second->screen()->availableGeometry();
        // The frame geometry counts the title bar and borders, so these have to be on the screen
        // as well.
        QVERIFY(available.contains(second->frameGeometry()));
        // Only the row of the performance form gets here. Its route dialog has to be clear of the
        // form and wholly on the screen too.
        if (auto* form = qobject_cast<PerformanceDialog*>(second)) {
            QVERIFY(QTest::qWaitForWindowExposed(form->routeDialog()));
            QVERIFY(!form->routeDialog()->frameGeometry().intersects(form->frameGeometry()));
            QVERIFY(available.contains(form->routeDialog()->frameGeometry()));
        }
        // A third of another kind opens where the desktop or the profile puts it.
        const bool summary = kind == Kind::DateSummary || kind == Kind::RouteSummary;
        // Picks a kind that differs from the row's own: a summary row opens a weight graph, and
        // the others open a date summary.
        const std::optional<Kind> other = summary ? Kind::WeightGraph : Kind::DateSummary;
        QWidget* third = openWindow(other, DateKeys::yearKey(2020));
        QVERIFY(third);
        // The cascade is counted per kind, so a different kind must not continue from the second
        // window.
        QVERIFY(third->pos() != second->pos() + QPoint(WindowPlacement::kCascadeStep, WindowPlacement::kCascadeStep));
    }

    void aSavedPlaceIsStillRestored()
    {
        const QRect available = m_frame->screen()->availableGeometry();
        const QPoint place = available.topLeft() + QPoint(40, 60);
        // A QPointer turns null when the window is deleted, which is how the test below can tell
        // that closing it has finished.
        QPointer<QWidget> first = openWindow(Kind::Performances, DateKeys::kAllYears);
        QVERIFY(first);
        QVERIFY(QTest::qWaitForWindowExposed(first));
        first->move(place);
        // A window manager may carry out the move later, so the position is waited for before the
        // window is closed.
        QTRY_COMPARE(first->pos(), place);
        first->close();
        QTRY_VERIFY(!first);

        QWidget* again = openWindow(Kind::Performances, DateKeys::kAllYears);
        QVERIFY(again);
        // The window is a new one, so the place can only have come from what was saved on closing.
        QCOMPARE(again->pos(), place);
        QWidget* second = openWindow(Kind::Performances, DateKeys::yearKey(2021));
        QVERIFY(second);
        QVERIFY(QTest::qWaitForWindowExposed(second));
        // A step from the place it restored, which names the window's inside rather than its
        // frame: a step and at most the frame's border further on.
        const QPoint moved = second->pos() - place;
        // The thickness of the frame at the left and at the top, the latter including the title
        // bar.
        const QPoint border = again->geometry().topLeft() - again->frameGeometry().topLeft();
        const int step = WindowPlacement::kCascadeStep;
        // With a border 1 pixel wide and a title bar 30 high, x may be up to 1 and y up to 30 more
        // than the step, but neither may be less than it.
        QVERIFY2(moved.x() >= step && moved.x() <= step + border.x() && moved.y() >= step && moved.y() <= step + border.y(),
                 qPrintable(QStringLiteral("moved by %1,%2").arg(moved.x()).arg(moved.y())));
        QVERIFY(second->screen()->availableGeometry().contains(second->frameGeometry()));
    }
};

QTEST_MAIN(TestEveryWindow)
#include "tst_everywindow.moc"
