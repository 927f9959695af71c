// The performance form on real widgets over the fixture log: each way of opening it, the pace as
// the time is typed, the time fields that carry into each other, the tab order, the rank line, and
// F1 on every part of every control.

#include "frametestkit.h"
#include "app/helpkeyfilter.h"
#include "app/helpviewer.h"
#include "data/formats.h"
#include "data/performancesfile.h"
#include "formtestkit.h"
#include "performances/performancedialog.h"
#include "performances/timespinbox.h"
#include "performanceformkit.h"
#include "performancestestkit.h"
#include "platform/widgets/limitedtextedit.h"
#include "platform/widgets/textspinbox.h"
#include "resources/helppanels.h"
#include "routes/routedialog.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace PerformanceFormKit;
using namespace PerformancesTestKit;

// Opens performance forms over a newly written fixture log, works their controls by key and by
// call, and compares what they show with the store and the formatters. init() fills m_store,
// open() shows a dialog on it, and Form gathers that dialog's controls for the checks; cleanup()
// removes the dialogs before the store they were given. One test drops the fixture's store and
// goes through the main window instead, to follow the requests that lead to a form. Two more ask
// which help panel belongs to each part.
class TestPerformanceDialog final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensAsAsked_data();
    void opensAsAsked();
    void everyWayOfOpeningReachesTheForm();
    void paceFollowsTheTimeAndTheRoute();
    void timeFieldsCarry_data();
    void timeFieldsCarry();
    void tabGoesThroughEveryField();
    void rankLineTellsWhereTheWorkoutStands();
    void f1ShowsThePanelOfEveryPart();
    void f1KnowsThePartsInsideTheControls();

private:
    // Hides the open() of PerformancesFixture, which opens a performances window for a date key.
    // Here an index of -1 means a new performance, and a route is the one chosen from the start.
    PerformanceDialog* open(qint64 index, std::optional<quint16> route = std::nullopt);
};

void TestPerformanceDialog::initTestCase()
{
    // Runs once, before any form exists, so that texts and input do not depend on the settings of
    // the machine. Widgets made earlier would not be sure to follow the change.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPerformanceDialog::init()
{
    setUp();
}

void TestPerformanceDialog::cleanup()
{
    // The forms were given a reference to the store that tearDown() destroys, so they have to go
    // first.
    deletePerformanceForms();
    tearDown();
}

PerformanceDialog* TestPerformanceDialog::open(qint64 index, std::optional<quint16> route)
{
    return showPerformanceForm(*m_store, index, route);
}

// Two rows ask for a new performance, without and with a route, and two for a stored one. A new
// one is expected with no time, today's date and Moderate; a stored one with the values of its
// record.
void TestPerformanceDialog::opensAsAsked_data()
{
    QTest::addColumn<qint64>("index");
    QTest::addColumn<int>("route"); // -1 for none
    QTest::addColumn<QString>("routeShown");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("effort");

    const QDate today = QDate::currentDate();
    QTest::newRow("new, no route") << qint64{-1} << -1 << QString() << "0:00:00" << today << "Moderate";
    QTest::newRow("create another") << qint64{-1} << int{kRiver} << "River" << "0:00:00" << today << "Moderate";
    QTest::newRow("record by index") << qint64{6} << -1 << "River" << "0:25:30" << QDate(1997, 12, 31) << "Moderate";
    QTest::newRow("record past 9 hours") << qint64{4} << -1 << "River" << "9:59:59" << QDate(1998, 4, 2) << "Moderate";
}

void TestPerformanceDialog::opensAsAsked()
{
    QFETCH(qint64, index);
    QFETCH(int, route);
    QFETCH(QString, routeShown);
    QFETCH(QString, time);
    QFETCH(QDate, date);
    QFETCH(QString, effort);

    if (index == 4) {
        // A record holds a byte per field; the form shows what its fields can: at most 9:59:59.
        Performance p = m_store->performances()->read(4);
        p.time = {9, 59, 59};
        // Saving under index 4 replaces that record instead of adding one, so the form opened next
        // reads the new time.
        m_store->savePerformance(p, 4);
    }
    // The table writes a missing route as -1, which becomes an empty optional here; 0 is a real
    // route number, that of Hill.
    const Form form(open(index, route < 0 ? std::nullopt : std::optional<quint16>(quint16(route))));
    QCOMPARE(form.dialog->windowTitle(), QStringLiteral("Performance"));
    QCOMPARE(form.dialog->editedIndex(), index);
    QCOMPARE(form.routeNames(), (QStringList{"Hill", "Lake", "River"}));
    QCOMPARE(form.routes->currentText(), routeShown);
    QCOMPARE(form.time(), time);
    QCOMPARE(form.date->date(), date);
    QVERIFY(form.date->calendarPopup());
    QCOMPARE(form.effort->currentEntry(), effort);
    QCOMPARE(form.effort->entries(), (QStringList{"Very Hard", "Hard", "Moderate", "Easy", "Very Easy"}));

    // The companion form shows the same route, beside the dialog.
    RouteDialog* companion = form.dialog->routeDialog();
    QVERIFY(companion->isVisible());
    QVERIFY(!companion->isStandAlone());
    // The companion edits a route exactly when the dialog shows one; with no route chosen it has
    // to be empty as well.
    QCOMPARE(companion->editedRoute().has_value(), !routeShown.isEmpty());
    QCOMPARE(companion->findChild<QLineEdit*>()->text(), routeShown);
    // The dialog was moved to this place before it was shown, and opening the companion must not
    // shift it. The companion lands 50 pixels to the right and 250 further up.
    QCOMPARE(form.dialog->pos(), QPoint(150, 250));
    QCOMPARE(companion->pos(), QPoint(200, 0));

    const std::optional<Route> shown = m_store->findRouteByName(routeShown);
    // A new performance has no record to read, so its time is taken as zero.
    const ElapsedTime elapsed = index >= 0 ? m_store->performances()->read(quint32(index)).time : ElapsedTime{};
    QCOMPARE(form.pace->text(), shown ? Formats::paceText(*shown, elapsed) : QString());
    // The pace is blank for a time of zero and filled otherwise. The row with River chosen but no
    // time shows that a route alone is not enough.
    QCOMPARE(form.pace->text().isEmpty(), elapsed.isEmpty());

    // Laid out by its layouts: every control gets at least the room it asks for.
    for (QWidget* control : form.dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Windows among the children have a layout of their own and hidden controls may never have
        // been given a size, so neither is measured.
        if (!control->isWindow() && control->isVisible())
            QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(control->metaObject()->className()));
    }
}

// Follows each way in through the main window and counts the visible forms after every step, so
// that a request which opens no form, or reuses one, shows up as a wrong count.
void TestPerformanceDialog::everyWayOfOpeningReachesTheForm()
{
    m_store.reset();
    auto env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
    auto frame = frameOn(FixtureLogs::performancesWindowLog().write(env->path(QStringLiteral("fixture.log"))));
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    // Looks anew at the top-level windows on each call and leaves out hidden forms, so each count
    // is that of the moment.
    const auto forms = [] {
        QList<PerformanceDialog*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<PerformanceDialog*>(widget); d && d->isVisible())
                found << d;
        }
        return found;
    };

    // Alt+P in the main window: a new performance, no route; a second Alt+P, a second form.
    QTest::keyClick(frame.get(), Qt::Key_P, Qt::AltModifier);
    QCOMPARE(forms().size(), 1);
    QCOMPARE(forms().first()->editedIndex(), qint64{-1});
    // The form can be told from one opened for a row, because no route is chosen yet.
    QCOMPARE(forms().first()->currentRouteNumber(), std::nullopt);
    QTest::keyClick(frame.get(), Qt::Key_P, Qt::AltModifier);
    QCOMPARE(forms().size(), 2);
    // Removes both forms so that the counts below start from none.
    qDeleteAll(forms());

    // Enter on a row of the "All years" window: that record, in a form that outlives the window.
    frame->openWindow(WindowRequest{.kind = WindowRequest::Kind::Performances, .key = DateKeys::kAllYears});
    PerformancesFrame* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* w = qobject_cast<PerformancesFrame*>(widget))
            window = w;
    }
    QVERIFY(window);
    // The rows arrive while the window is loading. Only after that is record 7 sure to be found,
    // and the result of findRecord() is dereferenced without a check.
    QTRY_VERIFY(!window->isLoading());
    auto* view = window->findChild<QTableView*>();
    const int row = *window->model()->findRecord(7);
    view->setCurrentIndex(window->model()->index(row, 0));
    view->setFocus();
    // Return acts on the current row, which is why the row was made current and the view given the
    // focus.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(forms().size(), 1);
    QCOMPARE(forms().first()->editedIndex(), qint64{7});
    QCOMPARE(forms().first()->currentRouteNumber(), std::optional<quint16>(kHill));

    // Alt+P in the performances window, then "Create Another" on the row: its route chosen.
    QTest::keyClick(view, Qt::Key_P, Qt::AltModifier);
    // The form on record 7 is still open, so the new one makes two, and the request below makes
    // three.
    QCOMPARE(forms().size(), 2);
    // Carries a route but no performance index, so the form has to be a new performance, index -1,
    // with Lake already chosen.
    frame->openWindow(WindowRequest{.kind = WindowRequest::Kind::PerformanceDialog, .route = kLake, .owner = window});
    QCOMPARE(forms().size(), 3);
    PerformanceDialog* another = nullptr;
    for (PerformanceDialog* d : forms()) {
        // Tells the newest form from the other two: one is on Hill, and the one from Alt+P was
        // opened without a route.
        if (d->currentRouteNumber() == std::optional<quint16>(kLake))
            another = d;
    }
    QVERIFY(another);
    QCOMPARE(another->editedIndex(), qint64{-1});
    // A QPointer turns null when its object is deleted, so it can tell whether the form outlives
    // the window that asked for it.
    QPointer<PerformanceDialog> kept = another;
    window->close();
    // The window may be deleted some time after close() returns, hence the wait. The pointer is
    // only compared with those in the list, not followed.
    QTRY_VERIFY(!QApplication::topLevelWidgets().contains(window));
    QVERIFY(kept && kept->isVisible());
    // Destroying the main window must take along the form that the performances window left
    // behind.
    frame.reset();
    QVERIFY(!kept);
}

void TestPerformanceDialog::paceFollowsTheTimeAndTheRoute()
{
    RouteRecord five;
    five.setNameText(QStringLiteral("Five"));
    five.distance = 5.0f;
    five.paceUnits = 2; // min/mile
    // No number is given, so this adds a route. The form opened next finds it in its list.
    m_store->saveRoute(five, std::nullopt);

    const Form form(open(-1));
    chooseRoute(form, QStringLiteral("Five"));
    // The route is known but the time is still zero, so there is no pace to show.
    QCOMPARE(form.pace->text(), QString());
    typeOver(form.minutes, QStringLiteral("25"));
    QCOMPARE(form.pace->text(), QStringLiteral("8:02")); // 0:25:00 over 5 km
    typeOver(form.seconds, QStringLiteral("30"));
    // 5 km are 3.107 miles, and 1530 seconds over that make 492.5 seconds a mile, 8:12. Fractions
    // are cut off and not rounded: the 25:00 before comes to 482.8 seconds and shows 8:02.
    QCOMPARE(form.pace->text(), QStringLiteral("8:12"));
    QCOMPARE(form.time(), QStringLiteral("0:25:30"));

    // The distance unit changed in Settings shows at once: 5 miles in 0:25:30 is 5:06 a mile.
    QVERIFY(m_store->setDistanceUnit(DistanceUnit::Miles));
    // The route keeps its number 5 and only the unit changes its meaning: 1530 / 5 = 306 seconds,
    // 5:06. The text must change without any input in the form.
    QCOMPARE(form.pace->text(), QStringLiteral("5:06"));
    QVERIFY(m_store->setDistanceUnit(DistanceUnit::Kilometres));
    QCOMPARE(form.pace->text(), QStringLiteral("8:12"));
    // So does the route edited in another form.
    five.distance = 10.0f;
    // Saved under the number of the existing route, so it replaces that route and the form keeps
    // its choice. 10 km are 6.214 miles, and 1530 seconds over that make 246 a mile, 4:06.
    QCOMPARE(m_store->saveRoute(five, m_store->findRouteByName(QStringLiteral("Five"))->number).outcome, LogStore::RouteSave::Outcome::Saved);
    QCOMPARE(form.pace->text(), QStringLiteral("4:06"));

    chooseRoute(form, QStringLiteral("Lake")); // 10 in mph
    // The time typed earlier stays when the route changes, so the expected text is worked out for
    // the same 0:25:30.
    QCOMPARE(form.pace->text(), Formats::paceText(*m_store->findRouteByNumber(kLake), ElapsedTime{0, 25, 30}));
    // With no route chosen the pace goes blank though a time is still entered, and the companion
    // lets go of its route too.
    form.routes->setCurrentIndex(-1);
    QCOMPARE(form.pace->text(), QString());
    QVERIFY(!form.dialog->routeDialog()->editedRoute());

    chooseRoute(form, QStringLiteral("Five"));
    typeOver(form.minutes, QStringLiteral("0"));
    typeOver(form.seconds, QStringLiteral("0"));
    QCOMPARE(form.time(), QStringLiteral("0:00:00"));
    QCOMPARE(form.pace->text(), QString());
}

void TestPerformanceDialog::timeFieldsCarry_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("field"); // 0 hours, 1 minutes, 2 seconds
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");

    QTest::newRow("seconds up past 59") << "0:25:59" << 2 << int(Qt::Key_Up) << "0:26:00";
    // Going down from a full hour borrows through two fields: one second less than 1:00:00 is
    // 0:59:59.
    QTest::newRow("seconds down past 0") << "1:00:00" << 2 << int(Qt::Key_Down) << "0:59:59";
    QTest::newRow("minutes up past 59") << "0:59:10" << 1 << int(Qt::Key_Up) << "1:00:10";
    // A page step is ten: 55 + 10 = 65 seconds, which becomes one minute and 5 seconds.
    QTest::newRow("page up carries ten") << "0:00:55" << 2 << int(Qt::Key_PageUp) << "0:01:05";
    // At the top no field is left to carry into, so the seconds must stay at 59 and not wrap round
    // to 0. The next row asks the same at the bottom.
    QTest::newRow("stops at 9:59:59") << "9:59:59" << 2 << int(Qt::Key_Up) << "9:59:59";
    QTest::newRow("stops at 0:00:00") << "0:00:00" << 2 << int(Qt::Key_Down) << "0:00:00";
    QTest::newRow("hours stop at 9") << "9:10:00" << 0 << int(Qt::Key_Up) << "9:10:00";
    QTest::newRow("within the field") << "0:10:10" << 1 << int(Qt::Key_Down) << "0:09:10";
}

void TestPerformanceDialog::timeFieldsCarry()
{
    QFETCH(QString, from);
    QFETCH(int, field);
    QFETCH(int, key);
    QFETCH(QString, to);

    const Form form(open(-1, kHill));
    const QStringList parts = from.split(QLatin1Char(':'));
    form.hours->setValue(parts[0].toInt());
    form.minutes->setValue(parts[1].toInt());
    form.seconds->setValue(parts[2].toInt());
    // In the order of the field column, so that its number picks the field to press the key in.
    TimeSpinBox* fields[] = {form.hours, form.minutes, form.seconds};
    fields[field]->setFocus();
    // The table holds the key as an int, so it is turned back into a Qt::Key here.
    QTest::keyClick(fields[field], Qt::Key(key));
    QCOMPARE(form.time(), to);
    // The pace follows the carried time.
    const QStringList shown = to.split(QLatin1Char(':'));
    const ElapsedTime time{quint8(shown[0].toInt()), quint8(shown[1].toInt()), quint8(shown[2].toInt())};
    QCOMPARE(form.pace->text(), Formats::paceText(*m_store->findRouteByNumber(kHill), time));
}

void TestPerformanceDialog::tabGoesThroughEveryField()
{
    const Form form(open(-1));
    form.dialog->activateWindow();
    // Focus moves only in an active window; without the wait the first Tab might find no focus
    // widget to go to.
    QVERIFY(QTest::qWaitForWindowActive(form.dialog));
    form.date->setFocus();
    // Tab leaves the date from its first part: day, month and year are typed, not tabbed through.
    form.date->setCurrentSectionIndex(0);
    QList<QWidget*> visited;
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The focus may sit on a widget inside a control, so the walk goes up to the child of the
        // dialog that holds it. Focus outside the dialog ends as null and fails the comparison.
        while (focus && focus->parentWidget() != form.dialog)
            focus = focus->parentWidget();
        visited << focus;
    }
    // Notes come before the temperature, and the eleventh Tab is back at the date. The round is
    // therefore closed and does not lead into the companion form.
    const QList<QWidget*> expected{form.routes, form.hours, form.minutes, form.seconds, form.notes, form.temperature,
                                   form.effort, form.weight, form.heartRate, form.dialog->newButton(), form.date};
    QCOMPARE(visited, expected);
}

void TestPerformanceDialog::rankLineTellsWhereTheWorkoutStands()
{
    RouteRecord loop;
    loop.setNameText(QStringLiteral("Loop"));
    loop.distance = 5.0f;
    const quint16 number = m_store->saveRoute(loop, std::nullopt).route.number;
    // With the one below, the route has 30:00, 25:00 and 27:30 before the form adds its own; the
    // best is 25:00.
    for (const quint8 minutes : {30, 25})
        m_store->savePerformance(performanceOn({1, 3, 2026}, number, {0, minutes, 0}), -1);
    const std::uint32_t third = m_store->savePerformance(performanceOn({12, 3, 2026}, number, {0, 27, 30}), -1);

    const Form form(open(-1));
    QCOMPARE(form.rank->text(), QString());
    chooseRoute(form, QStringLiteral("Loop"));
    // 26:00 falls between 25:00 and 27:30, which makes it second of four and one minute behind.
    typeOver(form.minutes, QStringLiteral("26"));
    form.dialog->saveAndClear();
    // A new performance is added at the end, so the last index is the one just stored. The rank
    // line on the form must be the one the store gives for it.
    const std::uint32_t stored = m_store->performances()->count() - 1;
    QVERIFY(form.rank->text().startsWith(QStringLiteral("2nd best of 4 on Loop, 0:01:00 behind your best")));
    QCOMPARE(form.rank->text(), m_store->rankLine(stored));
    // It stays while the form is empty for the next workout; choosing a route ends it.
    QCOMPARE(form.routes->currentIndex(), -1);
    // Choosing a route begins the next workout, so a line about the previous one must not stay
    // beside it.
    chooseRoute(form, QStringLiteral("Loop"));
    QCOMPARE(form.rank->text(), QString());
    // An untimed save tells nothing.
    form.dialog->saveAndClear();
    QCOMPARE(form.rank->text(), QString());

    // A form opened on a stored workout tells where that one stood.
    const Form edited(open(third));
    // In the order 25:00, 26:00, 27:30, 30:00 this workout is third, 2:30 behind. The save without
    // a time just above does not raise the number of four.
    QVERIFY(edited.rank->text().startsWith(QStringLiteral("3rd best of 4 on Loop, 0:02:30 behind your best")));
}

void TestPerformanceDialog::f1ShowsThePanelOfEveryPart()
{
    const QString helpFile = QFINDTESTDATA("../../resources/help/korvalo-help.html");
    QVERIFY(!helpFile.isEmpty());
    auto* help = new HelpViewer(helpFile);
    help->showIndex();
    const Form form(open(-1, kHill));
    form.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.dialog));

    // Returns the anchor that the help shows after F1. A part that cannot be reached gives a text
    // in words instead, which matches no panel number, so the comparison in the loop fails and
    // says why.
    const auto f1On = [help](QWidget* part) {
        // The help comes to the front each time; the form is made active again.
        part->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(part->window()))
            return QStringLiteral("not active");
        part->setFocus(Qt::OtherFocusReason);
        // The focus can arrive a little after it is asked for, and F1 sent earlier would be
        // answered for the part before.
        if (!QTest::qWaitFor([part] { return QApplication::focusWidget() == part; }))
            return QStringLiteral("no focus");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        return help->currentAnchor();
    };
    // The three time fields share one panel, while each other control has its own.
    const QList<std::pair<QWidget*, int>> parts{
        {form.date, HelpPanels::kPerformanceDate},
        {form.routes, HelpPanels::kPerformanceRoute},
        {form.hours, HelpPanels::kPerformanceTime},
        {form.minutes, HelpPanels::kPerformanceTime},
        {form.seconds, HelpPanels::kPerformanceTime},
        {form.temperature, HelpPanels::kPerformanceTemperature},
        {form.effort, HelpPanels::kPerformanceEffort},
        {form.weight, HelpPanels::kPerformanceWeight},
        {form.heartRate, HelpPanels::kPerformanceHeartRate},
        {form.notes, HelpPanels::kPerformanceNotes},
        {form.dialog->newButton(), HelpPanels::kPerformanceNew},
    };
    for (const auto& [part, panel] : parts) {
        // Anchors are named by the panel number. Checking that the file has one first keeps a gap
        // in the help text apart from a wrong answer to F1.
        QVERIFY(help->hasAnchor(QString::number(panel)));
        QCOMPARE(f1On(part), QString::number(panel));
    }

    // The parts that open on their own: the route list and the calendar.
    form.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.dialog));
    form.routes->showPopup();
    QWidget* list = form.routes->view();
    QTRY_VERIFY(list->isVisible());
    // The open list takes the focus from the combo box, so F1 reaches a different widget and must
    // still lead to the panel of the route.
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_F1);
    QCOMPARE(help->currentAnchor(), QString::number(HelpPanels::kPerformanceRoute));
    form.routes->hidePopup();
    QVERIFY(help->hasAnchor(QString::number(HelpPanels::kPerformanceDialog)));
    // Created without a parent and not covered by cleanup(), so the test deletes it itself.
    delete help;
}

// Asks panelOf() directly and sends no keys, so it needs neither an active window nor the focus,
// which these inner widgets may not get in the style at hand.
void TestPerformanceDialog::f1KnowsThePartsInsideTheControls()
{
    const Form form(open(-1, kHill));
    // Finds the line edit that the date field and the spin boxes keep inside them.
    const auto lineOf = [](QWidget* control) { return control->findChild<QLineEdit*>(); };
    // Parts inside the controls, should a style give them the focus.
    const QList<std::pair<QWidget*, int>> inner{
        {form.date->calendarWidget(), HelpPanels::kPerformanceDate},
        {lineOf(form.date), HelpPanels::kPerformanceDate},
        {lineOf(form.hours), HelpPanels::kPerformanceTime},
        {lineOf(form.minutes), HelpPanels::kPerformanceTime},
        {lineOf(form.seconds), HelpPanels::kPerformanceTime},
        {lineOf(form.effort), HelpPanels::kPerformanceEffort},
        {form.notes->viewport(), HelpPanels::kPerformanceNotes},
    };
    for (const auto& [part, panel] : inner)
        QCOMPARE(HelpKeyFilter::panelOf(part), std::optional<int>(panel));
    // The dialog itself leads to the panel for the whole form, not to that of one of its controls.
    QCOMPARE(HelpKeyFilter::panelOf(form.dialog), std::optional<int>(HelpPanels::kPerformanceDialog));
}

QTEST_MAIN(TestPerformanceDialog)
#include "tst_performancedialog.moc"
