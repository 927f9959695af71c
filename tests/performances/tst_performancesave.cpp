// Saving the performance form on real widgets over the fixture log: a new and an edited
// performance, the saves that are refused, a route created in the companion form, and records and
// routes deleted while the form is open.

#include "data/formats.h"
#include "data/performancesfile.h"
#include "formtestkit.h"
#include "performanceformkit.h"
#include "performancestestkit.h"
#include "routes/routedialog.h"

#include <QPushButton>
#include <QtTest>

using namespace PerformanceFormKit;
using namespace PerformancesTestKit;

// Drives the performance form as a user would, by typing, choosing and pressing "~New", then
// checks the outcome in the stored records or raw log bytes, in what the form shows and, in some
// tests, in the list window. Each test gets its own fixture setup, so the record and route numbers
// it relies on do not depend on the test before it. Refusal tests take the log bytes just before
// the save and expect them unchanged, with exactly one message box shown. Several tests save twice
// on one form, because the first save changes whether the next one overwrites or appends.
class TestPerformanceSave final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    // Runs once, ahead of the first init(), so that text read or formatted through the default
    // locale does not vary with the settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { setUp(); }
    void cleanup()
    {
        // The forms were opened on the fixture's store, so they have to go before tearDown() takes
        // the fixture apart.
        deletePerformanceForms();
        tearDown();
    }

    void saveNewAppendsListsAndClears();
    void saveEditedOverwritesThenAppends();
    void saveRefused_data();
    void saveRefused();
    void recordDeletedMeanwhileIsNotWrittenOver();
    void routeDeletedMeanwhileIsNotUsed();
    void routeCreatedInTheCompanionFormIsChosen();

private:
    // Hides the fixture's own open(), which is why the tests that need the list window call
    // PerformancesFixture::open by its full name. An index of -1 opens the form for a new
    // performance, any other index edits that record.
    PerformanceDialog* open(qint64 index, std::optional<quint16> route = std::nullopt)
    {
        return showPerformanceForm(*m_store, index, route);
    }
};

// Follows one new performance from the typed fields to the stored record, the list and the cleared
// form, then reopens it to see that the values survive the way back.
void TestPerformanceSave::saveNewAppendsListsAndClears()
{
    PerformancesFrame* window = PerformancesFixture::open(DateKeys::kAllYears);
    // Records are numbered from 0, so the count before the save is also the index the appended
    // record will have.
    const std::uint32_t count = m_store->performances()->count();
    const Form form(open(-1));
    form.date->setDate(QDate(1998, 3, 17));
    chooseRoute(form, QStringLiteral("Lake"));
    typeOver(form.minutes, QStringLiteral("48"));
    typeOver(form.seconds, QStringLiteral("7"));
    typeOver(form.temperature, QStringLiteral("-5"));
    typeOver(form.weight, QStringLiteral("71"));
    form.heartRate->clear(); // an empty field stores 0: not measured
    form.effort->setValue(0);
    const QString notes(100, QLatin1Char('n')); // the whole field, with no terminator
    form.notes->setLimitedText(notes);

    form.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.dialog));
    // The key goes to a text field rather than to the button, so the save happens only if the form
    // passes Enter on to "~New".
    form.temperature->setFocus();
    QTest::keyClick(form.temperature, Qt::Key_Return); // Enter presses "~New"

    QCOMPARE(m_store->performances()->count(), count + 1);
    const Performance stored = m_store->performances()->read(count);
    QCOMPARE(stored.date, (Date{17, 3, 1998}));
    QCOMPARE(stored.routeNumber, kLake);
    QCOMPARE(stored.time, (ElapsedTime{0, 48, 7}));
    QCOMPARE(stored.temperature, qint8{-5});
    QCOMPARE(stored.weight, quint8{71});
    QCOMPARE(stored.heartRate, quint8{0});
    QCOMPARE(stored.effort, quint8{0});
    QCOMPARE(stored.status, quint8{0});
    // The length is given explicitly because the 100 characters fill the field: reading up to a
    // terminator would run past its end.
    QCOMPARE(QByteArray(stored.notes.data(), 100), notes.toLatin1());
    // Listed before the save returned.
    QVERIFY(listed(window).contains(count));

    // Cleared for the next workout.
    QCOMPARE(form.routes->currentIndex(), -1);
    QVERIFY(!form.dialog->routeDialog()->editedRoute());
    QCOMPARE(form.dialog->routeDialog()->findChild<QLineEdit*>()->text(), QString());
    // The effort goes back to its default entry, not to the entry 0 that was just saved.
    QCOMPARE(form.effort->currentEntry(), QStringLiteral("Moderate"));
    QCOMPARE(form.time(), QStringLiteral("0:00:00"));
    QCOMPARE(form.pace->text(), QString());
    QCOMPARE(form.notes->toPlainText(), QString());
    QCOMPARE(form.temperature->text(), QStringLiteral("0"));
    QCOMPARE(form.date->date(), QDate::currentDate());
    QCOMPARE(form.dialog->editedIndex(), qint64{-1});
    QCOMPARE(QApplication::focusWidget(), form.date);

    // And shows a stored -5 and a full note again as they are.
    const Form again(open(count));
    QCOMPARE(again.temperature->text(), QStringLiteral("-5"));
    QCOMPARE(again.notes->toPlainText(), notes);
}

// The same button overwrites or appends depending on editedIndex(): it starts at 1, so the first
// click rewrites record 1, and is -1 afterwards, so the second click adds a record.
void TestPerformanceSave::saveEditedOverwritesThenAppends()
{
    PerformancesFrame* window = PerformancesFixture::open(DateKeys::kAllYears);
    const std::uint32_t count = m_store->performances()->count();
    const Records before = listed(window);
    const Form form(open(1));
    QCOMPARE(form.routes->currentText(), QStringLiteral("Hill"));
    typeOver(form.minutes, QStringLiteral("50"));
    typeOver(form.weight, QStringLiteral("70"));
    form.dialog->newButton()->click();

    QCOMPARE(m_store->performances()->count(), count);
    QCOMPARE(m_store->performances()->read(1).time, (ElapsedTime{0, 50, 0}));
    QCOMPARE(m_store->performances()->read(1).weight, quint8{70});
    QCOMPARE(listed(window), before); // changed in place
    QCOMPARE(cell(window, 1, PerformancesModel::TimeColumn), QStringLiteral("0:50:00"));
    QCOMPARE(form.dialog->editedIndex(), qint64{-1});

    chooseRoute(form, QStringLiteral("River"));
    typeOver(form.minutes, QStringLiteral("20"));
    form.dialog->newButton()->click();
    QCOMPARE(m_store->performances()->count(), count + 1);
    QCOMPARE(m_store->performances()->read(count).routeNumber, kRiver);
    // Record 1 still holds the 50 minutes of the first save, so the 20 minutes went to the new
    // record alone.
    QCOMPARE(m_store->performances()->read(1).time, (ElapsedTime{0, 50, 0}));
}

void TestPerformanceSave::saveRefused_data()
{
    QTest::addColumn<QString>("route");
    // Used as the index into the fields array of saveRefused(), so the two orders must match.
    QTest::addColumn<int>("field"); // 0 temperature, 1 weight, 2 heart rate
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    const QString weight = QStringLiteral("Weight must be a whole number from 0 to 255.");
    const QString heart = QStringLiteral("Heart rate must be a whole number from 0 to 255.");
    const QString temperature = QStringLiteral("Temperature must be a whole number from -128 to 127.");
    // The weight of 70 is acceptable here, which leaves the missing route as the only reason to
    // refuse.
    QTest::newRow("no route") << QString() << 1 << "70" << "Route must be entered.";
    QTest::newRow("weight 300") << "Hill" << 1 << "300" << weight;
    // 256, -1, 128 and -129 each lie one step outside what the record's unsigned or signed byte
    // can hold.
    QTest::newRow("weight 256") << "Hill" << 1 << "256" << weight;
    QTest::newRow("weight -1") << "Hill" << 1 << "-1" << weight;
    QTest::newRow("weight 7.5") << "Hill" << 1 << "7.5" << weight;
    QTest::newRow("heart rate 300") << "Hill" << 2 << "300" << heart;
    QTest::newRow("heart rate abc") << "Hill" << 2 << "abc" << heart;
    QTest::newRow("temperature 128") << "Hill" << 0 << "128" << temperature;
    QTest::newRow("temperature -129") << "Hill" << 0 << "-129" << temperature;
    QTest::newRow("temperature 200") << "Hill" << 0 << "200" << temperature;
}

void TestPerformanceSave::saveRefused()
{
    QFETCH(QString, route);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    const QByteArray bytes = logBytes(*m_store);
    const Form form(open(-1));
    if (!route.isEmpty())
        chooseRoute(form, route);
    typeOver(form.minutes, QStringLiteral("30"));
    QLineEdit* fields[] = {form.temperature, form.weight, form.heartRate};
    typeOver(fields[field], typed);
    {
        // Set up before the click so that it is already watching when the message box appears.
        MessageBoxCloser closer;
        form.dialog->newButton()->click();
        QTRY_COMPARE(closer.boxes().size(), std::size_t{1});
        QCOMPARE(closer.boxes().front().title, QStringLiteral("Whoa!"));
        QCOMPARE(closer.boxes().front().text, message);
        QCOMPARE(closer.boxes().front().format, Qt::PlainText);
    }
    QCOMPARE(logBytes(*m_store), bytes);
    // The form stays as it was, to be corrected.
    QCOMPARE(fields[field]->text(), typed);
    QCOMPARE(form.routes->currentText(), route);
    QCOMPARE(form.time(), QStringLiteral("0:30:00"));
}

void TestPerformanceSave::recordDeletedMeanwhileIsNotWrittenOver()
{
    const Form form(open(2));
    typeOver(form.minutes, QStringLiteral("11"));
    m_store->deletePerformance(2);
    // Taken after the deletion, so that only a write by the refused save could make a difference.
    const QByteArray bytes = logBytes(*m_store);
    {
        MessageBoxCloser closer;
        form.dialog->newButton()->click();
        QTRY_COMPARE(closer.boxes().size(), std::size_t{1});
        QVERIFY(closer.boxes().front().text.contains(QStringLiteral("deleted")));
    }
    QCOMPARE(logBytes(*m_store), bytes);
    // Only the minutes were typed; the 10 seconds are those loaded from record 2 before it was
    // deleted.
    QCOMPARE(form.time(), QStringLiteral("0:11:10"));

    // The form is kept; saving again stores it as a new performance.
    QCOMPARE(form.dialog->editedIndex(), qint64{-1});
    form.dialog->newButton()->click();
    // A record takes 118 bytes and a deleted one keeps its place, so the size divided by 118 is
    // the old count: 1180 bytes would mean 10 records, and 11 after this save.
    QCOMPARE(m_store->performances()->count(), std::uint32_t(bytes.size() / 118 + 1));
    // The new performance went to the end and did not reuse the deleted slot.
    QVERIFY(m_store->performances()->read(2).isDeleted());
}

void TestPerformanceSave::routeDeletedMeanwhileIsNotUsed()
{
    const Form form(open(-1, kLake));
    typeOver(form.minutes, QStringLiteral("40"));
    // Makes sure a pace is shown at first, otherwise finding it empty after the refusal would
    // prove nothing.
    QVERIFY(!form.pace->text().isEmpty());
    m_store->removeRoute(kLake);
    const QByteArray bytes = logBytes(*m_store);
    {
        MessageBoxCloser closer;
        form.dialog->newButton()->click();
        QTRY_COMPARE(closer.boxes().size(), std::size_t{1});
        QCOMPARE(closer.boxes().front().text, QStringLiteral("This route has been deleted. Choose another route."));
    }
    QCOMPARE(logBytes(*m_store), bytes);
    QCOMPARE(form.dialog->currentRouteNumber(), std::nullopt);
    QCOMPARE(form.pace->text(), QString());

    // Choosing its name again finds nothing to use.
    chooseRoute(form, QStringLiteral("Lake"));
    QCOMPARE(form.dialog->currentRouteNumber(), std::nullopt);
    QCOMPARE(form.pace->text(), QString());
}

void TestPerformanceSave::routeCreatedInTheCompanionFormIsChosen()
{
    const Form form(open(-1));
    RouteDialog* companion = form.dialog->routeDialog();
    // Direct children only, which leaves out line edits nested inside other widgets. The first is
    // the name, the second the distance.
    const auto fields = companion->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    typeOver(fields[0], QStringLiteral("Park"));
    typeOver(fields[1], QStringLiteral("4"));
    QPushButton* save = buttonReading(companion, QStringLiteral("&Save"));
    QVERIFY(save);
    save->click();

    const std::optional<Route> park = m_store->findRouteByName(QStringLiteral("Park"));
    QVERIFY(park);
    // Retried while events are processed, as the box need not have taken up the new route by the
    // time click() returns.
    QTRY_COMPARE(form.dialog->currentRouteNumber(), std::optional<quint16>(park->number));
    QCOMPARE(form.routeNames(), (QStringList{"Hill", "Lake", "Park", "River"}));
    QCOMPARE(form.routes->currentText(), QStringLiteral("Park"));
    // The companion form keeps its text and still describes a new route.
    QCOMPARE(fields[0]->text(), QStringLiteral("Park"));
    QCOMPARE(companion->editedRoute(), std::nullopt);

    // Picked in the box, the route is edited there; renamed, its entry follows, still chosen.
    QVERIFY(pickFromList(form.routes, QStringLiteral("Park")));
    QCOMPARE(companion->editedRoute(), std::optional<quint16>(park->number));
    typeOver(fields[0], QStringLiteral("Bay"));
    // The same button now renames instead of creating, because picking Park made it the edited
    // route.
    save->click();
    // The list is in order of name, so the renamed entry moves from third place to first and has
    // to stay chosen while it moves.
    QTRY_COMPARE(form.routeNames(), (QStringList{"Bay", "Hill", "Lake", "River"}));
    QCOMPARE(form.routes->currentText(), QStringLiteral("Bay"));

    typeOver(form.minutes, QStringLiteral("20"));
    form.dialog->newButton()->click();
    const Performance stored = m_store->performances()->read(m_store->performances()->count() - 1);
    // The workout refers to its route by number, which the renaming left alone.
    QCOMPARE(stored.routeNumber, park->number);
}

QTEST_MAIN(TestPerformanceSave)
#include "tst_performancesave.moc"
