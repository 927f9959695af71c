// Every kind of window, opened from the main window on a small log: each of its menus gives
// every item a letter of its own, and F1 shows the window's own section of the help file.

#include "app/helpviewer.h"
#include "frametestkit.h"
#include "graphs/graphwindow.h"
#include "loggenerator.h"
#include "platform/programpaths.h"
#include "resources/helppanels.h"
#include "windowtestkit.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QSet>
#include <QtTest>

#include <memory>
#include <optional>

using Kind = WindowRequest::Kind;

Q_DECLARE_METATYPE(std::optional<Kind>)

namespace {

/** What is wrong with the letters of `menu` and of its submenus, one line each. */
QStringList letterFaults(const QMenu& menu, const QString& path)
{
    QStringList faults;
    QHash<QKeySequence, QString> taken;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        const QKeySequence letter = QKeySequence::mnemonic(text);
        if (letter.isEmpty())
            faults << QStringLiteral("%1: \"%2\" has no letter").arg(path, text);
        else if (taken.contains(letter))
            faults << QStringLiteral("%1: \"%2\" and \"%3\" share %4").arg(path, taken[letter], text, letter.toString());
        else
            taken.insert(letter, text);
        if (action->menu())
            faults << letterFaults(*action->menu(), path + QLatin1Char('/') + QString(text).remove(QLatin1Char('&')));
    }
    return faults;
}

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
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        if (!qobject_cast<QMenu*>(menu->parentWidget()) && !insideACalendar(menu))
            menus << menu;
    }
    return menus;
}

} // namespace

class TestEveryWindow final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<KorvaloFrame> m_frame;

    /** Opens the window `kind` asks for through the main window; the main window itself for none. */
    QWidget* openWindow(std::optional<Kind> kind)
    {
        if (!kind)
            return m_frame.get();
        const QWidgetList open = QApplication::topLevelWidgets();
        const QSet<QWidget*> before(open.cbegin(), open.cend());
        m_frame->openWindow(WindowRequest{.kind = *kind, .key = DateKeys::kAllYears, .route = quint16{1}, .owner = m_frame.get()});
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!before.contains(widget) && widget->isVisible() && !widget->inherits("RouteDialog"))
                return widget;
        }
        return nullptr;
    }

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
        const LogGenerator generator{.records = 40, .routes = 3, .firstYear = 2020, .years = 2};
        const QString log = m_env->path(QStringLiteral("log.dat"));
        generator.writePerformances(log);
        generator.writeRoutes(m_env->path(QString()));
        m_frame = frameOn(log);
        m_frame->show();
    }

    void cleanup()
    {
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
        QVERIFY2(!menus.isEmpty(), window->metaObject()->className());
        QStringList faults;
        for (int i = 0; i < menus.size(); ++i)
            faults << letterFaults(*menus[i], QStringLiteral("%1 menu %2").arg(QLatin1String(window->metaObject()->className())).arg(i + 1));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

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
        QTest::newRow("weight graph") << std::optional<Kind>(Kind::WeightGraph) << QString::number(HelpPanels::kBodyGraph);
        QTest::newRow("heart rate graph") << std::optional<Kind>(Kind::HeartRateGraph) << QString::number(HelpPanels::kBodyGraph);
        QTest::newRow("route graph") << std::optional<Kind>(Kind::RouteGraph) << QString::number(HelpPanels::kRouteGraph);
        QTest::newRow("distance graph") << std::optional<Kind>(Kind::DistanceGraph) << QString::number(HelpPanels::kDistanceGraph);
    }

    void f1ShowsTheWindowsOwnSectionOfTheHelp()
    {
        QFETCH(std::optional<Kind>, kind);
        QFETCH(QString, anchor);
        QVERIFY(QFile::copy(QFINDTESTDATA("../../resources/help/korvalo-help.html"), ProgramPaths::helpPath()));
        auto* help = new HelpViewer(ProgramPaths::helpPath(), m_frame.get());
        QWidget* window = openWindow(kind);
        QVERIFY(window);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The list, tree or plot that has the focus when the window opens.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->window(), window);

        QTest::keyClick(focus, Qt::Key_F1);

        QVERIFY(help->isVisible());
        QCOMPARE(help->currentAnchor(), anchor);
    }
};

QTEST_MAIN(TestEveryWindow)
#include "tst_everywindow.moc"
