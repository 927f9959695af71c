// The route dialog on real widgets: the save rules, the field limits, the two modes and a route
// deleted while its dialog is open.

#include "platform/widgets/textspinbox.h"
#include "data/logstore.h"
#include "data/routesfile.h"
#include "numericlocale.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/limitedtextedit.h"
#include "platform/text.h"
#include "resources/helppanels.h"
#include "routedialogtestkit.h"
#include "routes/routedialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <cstring>
#include <memory>

using namespace RouteDialogTestKit;

// Drives real route forms with keys, clicks and direct calls, then compares the form's fields, the
// LogStore in memory and the bytes of routes.dat, which have to agree after a save. The fixture
// starts each test with four records, the deleted one included, so the first route added gets
// number 4 and raises the count to 5. A MessageBoxCloser is created before a save whose messages
// matter and is asked afterwards which boxes appeared. Forms are opened on the fixture's store and
// deleted before it in tearDown(), so a test need not close them itself.
class TestRouteDialog final : public QObject, public RouteDialogFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formHasTheFieldsOfTheTemplate();
    void helpPanelsAndHelpButton();
    void saveRules_data();
    void saveRules();
    void editingKeepsOrChangesTheName();
    void nameOfFullWidthIsStoredWithoutTerminator();
    void nameLimitCountsBytes_data();
    void nameLimitCountsBytes();
    void descriptionLimitCountsBytes_data();
    void descriptionLimitCountsBytes();
    void distanceIsReadAsANumber_data();
    void distanceIsReadAsANumber();
    void ratingAndPaceUnitsAreStored();
    void standAloneHasNoSaveAndEnterPressesNew();
    void standAloneClosesOnEscape();
    void embeddedRefusesEscapeAndTheCloseButtonAndSaveKeepsTheForm();
    void newClearsTheFormAfterASave();
    void routeDeletedMeanwhileIsNotWrittenOver();
    void routeOfAnotherDirectoryIsNotWrittenOver();
    void routesFileFailureIsShownAsItsText();
    void loadOfAMissingRouteClears();
    void olderProgramsRouteIsWrittenBackByteForByte();
};

// Qt Test calls this before each test method and, where there is data, before each row, so no row
// sees the routes that another one stored.
void TestRouteDialog::init()
{
    setUp();
}

// Runs after a failed test too, so an open form or a changed default locale does not reach the
// next one.
void TestRouteDialog::cleanup()
{
    tearDown();
}

void TestRouteDialog::formHasTheFieldsOfTheTemplate()
{
    RouteDialog* d = dialog(std::nullopt, true);
    QCOMPARE(d->windowTitle(), QStringLiteral("Route"));
    QVERIFY(!d->isModal());
    // Closing the form deletes it, so tests that close one hold it in a QPointer instead of a
    // plain pointer.
    QVERIFY(d->testAttribute(Qt::WA_DeleteOnClose));
    QStringList labels;
    for (QLabel* label : d->findChildren<QLabel*>())
        labels << label->text();
    // Only the presence of these labels is required, not their order or that there are no others.
    // QVERIFY2 puts the missing label into the failure message.
    for (const char* label : {"Route Name", "Distance", "Rating", "Pace units", "Description"})
        QVERIFY2(labels.contains(QLatin1String(label)), label);

    // The pace units are a spin button of three texts, not a list box.
    QVERIFY(d->findChildren<QComboBox*>().isEmpty());
    auto* pace = d->findChild<TextSpinBox*>();
    QVERIFY(pace);
    // The order counts, because the position of an entry is what a record stores: "min/mile" at
    // position 2 is saved as paceUnits 2 in ratingAndPaceUnitsAreStored().
    QCOMPARE(pace->entries(), QStringList({QStringLiteral("kph"), QStringLiteral("mph"), QStringLiteral("min/mile"), QStringLiteral("min/km")}));
    QCOMPARE(pace->currentEntry(), QStringLiteral("kph"));
    // Enter in a line edit presses the default button, which
    // standAloneHasNoSaveAndEnterPressesNew() depends on.
    QVERIFY(d->newButton()->isDefault());
    QCOMPARE(d->newButton()->text(), QStringLiteral("&New"));
}

void TestRouteDialog::helpPanelsAndHelpButton()
{
    RouteDialog* d = dialog(std::nullopt, false);
    // A recursive search could also return a line edit nested in another widget, such as a spin
    // box. The direct children come as name, distance and rating, and the tests address them by
    // these indexes.
    const auto lines = d->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(lines.size(), 3);
    // An object without the property gives an invalid QVariant, which toInt() turns into 0.
    const auto panelOf = [](const QObject* object) { return object->property(CommandMenu::kHelpPanelProperty).toInt(); };
    QCOMPARE(panelOf(d), HelpPanels::kRouteDialog);
    QCOMPARE(panelOf(lines[0]), HelpPanels::kRouteName);
    QCOMPARE(panelOf(lines[1]), HelpPanels::kRouteDistance);
    QCOMPARE(panelOf(lines[2]), HelpPanels::kRouteRating);
    QCOMPARE(panelOf(d->findChild<LimitedTextEdit*>()), HelpPanels::kRouteDescription);
    QCOMPARE(panelOf(d->findChild<TextSpinBox*>()), HelpPanels::kRoutePaceUnits);
    QCOMPARE(panelOf(d->newButton()), HelpPanels::kRouteNew);
    // The button is found by its text, with the ampersand that marks its shortcut key. The pointer
    // stays null if no button matches, and QVERIFY then ends the test before it is used.
    QPushButton* save = nullptr;
    for (QPushButton* button : d->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("&Save"))
            save = button;
    }
    QVERIFY(save);
    QCOMPARE(panelOf(save), HelpPanels::kRouteSave);

    int shown = 0;
    // The handler is shared by the dialogs and captures a local by reference, so it has to be
    // replaced before this method ends. That is done ahead of the comparison, because a failed
    // QCOMPARE returns at once.
    EditDialog::setHelpHandler([&shown](int panel) { shown = panel; });
    // The name field has a panel of its own. With the focus there, the help button must still ask
    // for the panel of the whole dialog.
    lines[0]->setFocus();
    QTest::mouseClick(d->helpButton(), Qt::LeftButton);
    EditDialog::setHelpHandler({});
    QCOMPARE(shown, HelpPanels::kRouteDialog);
    // Without a focus policy the button leaves the cursor in the field when it is clicked.
    QCOMPARE(d->helpButton()->focusPolicy(), Qt::NoFocus);
}

void TestRouteDialog::saveRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");

    const QString mustBeEntered = QStringLiteral("Route must be entered.");
    const QString taken = QStringLiteral("You already have a route with that name.");
    QTest::newRow("empty") << QString() << mustBeEntered << QString();
    QTest::newRow("blanks only") << QStringLiteral("    ") << mustBeEntered << QString();
    QTest::newRow("existing name") << QStringLiteral("Lake") << taken << QString();
    // The name is trimmed before it is compared, so blanks do not make it a different one.
    QTest::newRow("existing name with blanks") << QStringLiteral("Lake   ") << taken << QString();
    QTest::newRow("other case is another name") << QStringLiteral("lake") << QString() << QStringLiteral("lake");
    QTest::newRow("trailing blanks are trimmed") << QStringLiteral("Ridge   ") << QString() << QStringLiteral("Ridge");
    QTest::newRow("leading blanks are trimmed") << QStringLiteral("  Ridge") << QString() << QStringLiteral("Ridge");
    // A deleted route takes no part in the check for duplicate names. The new route is still
    // appended as a record of its own, since saveRules() expects the count to grow by one.
    QTest::newRow("a deleted route's name is free") << QStringLiteral("Old") << QString() << QStringLiteral("Old");
}

void TestRouteDialog::saveRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);

    RouteDialog* d = dialog(std::nullopt, true);
    type(d->findChildren<QLineEdit*>().at(0), typed);
    // Records count from 0, so the count before the save is also the number of the route to come:
    // with 4 records the new one is number 4.
    const int before = recordCount(m_logDirectory);
    const MessageBoxCloser boxes;
    d->saveAndClear();

    if (message.isEmpty()) {
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(recordCount(m_logDirectory), before + 1);
        QCOMPARE(recordAt(m_logDirectory, static_cast<quint16>(before)).nameText(), stored);
        // A save has to reach the store as well as the file, or the other windows would not find
        // the route.
        QVERIFY(m_store->findRouteByName(stored));
        return;
    }
    QCOMPARE(boxes.boxes().size(), std::size_t{1});
    QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Whoa!"));
    QCOMPARE(boxes.boxes()[0].text, message);
    // Under Qt's automatic detection a message that looks like HTML would be rendered as such.
    // Plain text shows it as it stands.
    QCOMPARE(boxes.boxes()[0].format, Qt::PlainText);
    QCOMPARE(recordCount(m_logDirectory), before);
    // A refused save keeps the form.
    QCOMPARE(d->findChildren<QLineEdit*>().at(0)->text(), Text::trim(typed));
}

void TestRouteDialog::editingKeepsOrChangesTheName()
{
    RouteDialog* d = dialog(kHill, false);
    const auto lines = d->findChildren<QLineEdit*>();
    QCOMPARE(lines[0]->text(), QStringLiteral("Hill"));
    QCOMPARE(lines[1]->text(), QStringLiteral("5"));
    QCOMPARE(lines[2]->text(), QStringLiteral("A"));
    QCOMPARE(d->findChild<LimitedTextEdit*>()->toPlainText(), QStringLiteral("Up the hill and back"));

    // The spy is attached just before the edit, so its count of 1 covers this save alone.
    QSignalSpy changed(m_store.get(), &LogStore::routeChanged);
    type(lines[1], QStringLiteral("6.5"));
    {
        // The block gives this save a closer of its own, so the refused save further down starts
        // with an empty list.
        const MessageBoxCloser boxes;
        // The name is still "Hill", which the store already holds. A route must not count as a
        // duplicate of itself, or no route could be edited.
        QVERIFY(d->save());
        QVERIFY(boxes.boxes().empty());
    }
    // An edit rewrites the record in its place. The count stays at 4, the deleted record included.
    QCOMPARE(recordCount(m_logDirectory), 4);
    QCOMPARE(recordAt(m_logDirectory, kHill).distance, 6.5f);
    QCOMPARE(m_store->findRouteByNumber(kHill)->distance, 6.5f);
    QCOMPARE(changed.count(), 1);

    type(lines[0], QStringLiteral("Lake"));
    const MessageBoxCloser boxes;
    QVERIFY(!d->save());
    QCOMPARE(boxes.boxes().size(), std::size_t{1});
    QCOMPARE(boxes.boxes()[0].text, QStringLiteral("You already have a route with that name."));
    // The refusal comes before anything is written, so the file keeps the old name.
    QCOMPARE(recordAt(m_logDirectory, kHill).nameText(), QStringLiteral("Hill"));
}

void TestRouteDialog::nameOfFullWidthIsStoredWithoutTerminator()
{
    RouteDialog* d = dialog(std::nullopt, true);
    QLineEdit* name = d->findChildren<QLineEdit*>().at(0);
    // Eighteen letters are typed into a field of 15 bytes, and the last three are refused as they
    // arrive.
    type(name, QStringLiteral("ABCDEFGHIJKLMNOPQR"));
    QCOMPARE(name->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    type(d->findChildren<QLineEdit*>().at(1), QStringLiteral("7"));
    QVERIFY(d->save());

    // Record 4 starts at four times the record size. The raw bytes are compared because the point
    // is that all 15 hold letters and none a terminator, which a decoded name would not show.
    const QByteArray bytes = routesBytes(m_logDirectory).mid(4 * static_cast<int>(RouteLayout::kSize), RouteLayout::kSize);
    QCOMPARE(bytes.mid(RouteLayout::kName, RouteLayout::kNameSize), QByteArray("ABCDEFGHIJKLMNO"));
    QCOMPARE(recordAt(m_logDirectory, 4).distance, 7.0f);
    QCOMPARE(m_store->findRouteByNumber(4)->name, QStringLiteral("ABCDEFGHIJKLMNO"));
}

void TestRouteDialog::nameLimitCountsBytes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("15 ASCII") << QStringLiteral("abcdefghijklmno") << QStringLiteral("abcdefghijklmno");
    // Each é is two bytes: seven fit, the eighth would make 16.
    QTest::newRow("two-byte letters") << QString(9, QChar(0xE9)) << QString(7, QChar(0xE9));
    // Two letters and six two-byte ones make 14 bytes. A seventh would make 16, so it is refused
    // and one byte of the 15 stays unused.
    QTest::newRow("mixed") << QStringLiteral("Ab\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9") << QStringLiteral("Ab\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
}

void TestRouteDialog::nameLimitCountsBytes()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    RouteDialog* d = dialog(std::nullopt, true);
    QLineEdit* name = d->findChildren<QLineEdit*>().at(0);
    type(name, typed);
    // Checked before the save: the limit works while typing, so the user sees what will be stored
    // and nothing is cut later.
    QCOMPARE(name->text(), kept);
    QVERIFY(d->save());
    QCOMPARE(recordAt(m_logDirectory, 4).nameText(), kept);
}

void TestRouteDialog::descriptionLimitCountsBytes_data()
{
    QTest::addColumn<QString>("typed");
    // A paste arrives as one insertion, so the limit has to cut inside it and keep the part that
    // fits. Typed keys are accepted or refused one at a time.
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("kept");

    QTest::newRow("typed past 100") << QString(105, QLatin1Char('x')) << false << QString(100, QLatin1Char('x'));
    QTest::newRow("pasted past 100") << QString(130, QLatin1Char('y')) << true << QString(100, QLatin1Char('y'));
    // Each letter takes two bytes, so 50 fill the 100 bytes and the 51st would need 102.
    QTest::newRow("typed two-byte letters") << QString(60, QChar(0xFC)) << false << QString(50, QChar(0xFC));
    QTest::newRow("pasted two-byte letters") << QString(60, QChar(0xFC)) << true << QString(50, QChar(0xFC));
}

void TestRouteDialog::descriptionLimitCountsBytes()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, kept);

    RouteDialog* d = dialog(std::nullopt, true);
    // A save without a name is refused, so the form needs one before its description can be
    // stored.
    type(d->findChildren<QLineEdit*>().at(0), QStringLiteral("Ridge"));
    auto* description = d->findChild<LimitedTextEdit*>();
    description->setFocus();
    if (pasted) {
        QApplication::clipboard()->setText(typed);
        description->paste();
    } else {
        typeKeys(description, typed);
    }
    QCOMPARE(description->toPlainText(), kept);
    QVERIFY(d->save());

    // A description of full width fills its field with no terminator and reads back whole.
    const RouteRecord stored = recordAt(m_logDirectory, 4);
    QCOMPARE(stored.descriptionText(), kept);
    QCOMPARE(m_store->findRouteByNumber(4)->description, kept);
}

void TestRouteDialog::distanceIsReadAsANumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("stored");
    QTest::addColumn<QString>("shown");

    const QString c = QStringLiteral("C");
    const QString german = QStringLiteral("de_DE");
    QTest::newRow("12.5") << c << QStringLiteral("12.5") << 12.5f << QStringLiteral("12.5");
    QTest::newRow("10") << c << QStringLiteral("10") << 10.0f << QStringLiteral("10");
    QTest::newRow("blanks around") << c << QStringLiteral(" 7.25 ") << 7.25f << QStringLiteral("7.25");
    // An empty distance is no error. It is stored as 0 and shows as "0" when the route is loaded
    // again.
    QTest::newRow("empty") << c << QString() << 0.0f << QStringLiteral("0");
    QTest::newRow("zero") << c << QStringLiteral("0") << 0.0f << QStringLiteral("0");
    QTest::newRow("point first") << c << QStringLiteral(".5") << 0.5f << QStringLiteral("0.5");
    // "%g" keeps six significant digits and changes to an exponent from one million up, so 2500000
    // comes back as 2.5e+06.
    QTest::newRow("large") << c << QStringLiteral("2500000") << 2500000.0f << QStringLiteral("2.5e+06");
    // A distance loaded as "%g" shows it can be stored again as it stands.
    QTest::newRow("as %g shows it") << c << QStringLiteral("2.5e+06") << 2500000.0f << QStringLiteral("2.5e+06");
    // The comma is accepted as typed on a German desktop, but the loaded value shows a point: the
    // display does not follow the locale.
    QTest::newRow("desktop comma") << german << QStringLiteral("12,5") << 12.5f << QStringLiteral("12.5");
    // A point groups thousands in German, yet here it has to be read as the decimal point and give
    // 12.5, not 125.
    QTest::newRow("point with a comma desktop") << german << QStringLiteral("12.5") << 12.5f << QStringLiteral("12.5");
}

void TestRouteDialog::distanceIsReadAsANumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(float, stored);
    QFETCH(QString, shown);

    // A desktop's locale sets both the toolkit's and the C library's.
    const NumericLocale numbers(locale == QLatin1String("C") ? "C" : NumericLocale::kGerman);
    // The C library's German locale is not installed on every machine. Without it the row could
    // not show anything about the comma, so it is skipped.
    if (!numbers.isSet())
        QSKIP(NumericLocale::kMissing);
    // Set before the form is created, so the form works under this locale from the start.
    // tearDown() sets the default back to C.
    QLocale::setDefault(QLocale(locale));
    RouteDialog* d = dialog(std::nullopt, true);
    const auto lines = d->findChildren<QLineEdit*>();
    type(lines[0], QStringLiteral("Ridge"));
    type(lines[1], typed);
    {
        const MessageBoxCloser boxes;
        QVERIFY(d->save());
        QVERIFY(boxes.boxes().empty());
    }
    QCOMPARE(recordAt(m_logDirectory, 4).distance, stored);

    // Loaded again, the distance shows as "%g" shows it.
    RouteDialog* again = dialog(quint16{4}, true);
    // A second form is read because the first may still hold the text as typed, for example
    // "2500000" where a load shows "2.5e+06".
    QCOMPARE(again->findChildren<QLineEdit*>().at(1)->text(), shown);
}

void TestRouteDialog::ratingAndPaceUnitsAreStored()
{
    RouteDialog* d = dialog(std::nullopt, true);
    const auto lines = d->findChildren<QLineEdit*>();
    type(lines[0], QStringLiteral("Ridge"));
    auto* pace = d->findChild<TextSpinBox*>();
    pace->setFocus();
    // Up moves to a later entry, so two presses go from "kph" over "mph" to "min/mile".
    QTest::keyClick(pace, Qt::Key_Up);
    QTest::keyClick(pace, Qt::Key_Up);
    QCOMPARE(pace->currentEntry(), QStringLiteral("min/mile"));
    QVERIFY(d->save());
    // A rating left empty is stored as a zero byte and not as a blank.
    QCOMPARE(recordAt(m_logDirectory, 4).rating, '\0');
    QCOMPARE(recordAt(m_logDirectory, 4).paceUnits, quint8{2});

    // After the save the form still stands for a new route. Another name is needed here, since
    // "Ridge" is taken by now, and the save appends record 5.
    type(lines[0], QStringLiteral("Ridge 2"));
    type(lines[2], QStringLiteral("XY"));
    // The rating holds one character, so the second key is refused.
    QCOMPARE(lines[2]->text(), QStringLiteral("X"));
    QVERIFY(d->save());
    QCOMPARE(recordAt(m_logDirectory, 5).rating, 'X');
}

void TestRouteDialog::standAloneHasNoSaveAndEnterPressesNew()
{
    RouteDialog* d = dialog(std::nullopt, true);
    for (QPushButton* button : d->findChildren<QPushButton*>())
        QVERIFY(button->text() != QLatin1String("&Save"));
    const auto lines = d->findChildren<QLineEdit*>();
    type(lines[0], QStringLiteral("Ridge"));
    type(lines[1], QStringLiteral("4.2"));
    // The key goes to the distance field and not to the button, so this tests the way over the
    // default button.
    QTest::keyClick(lines[1], Qt::Key_Return);
    QCOMPARE(recordCount(m_logDirectory), 5);
    QCOMPARE(recordAt(m_logDirectory, 4).nameText(), QStringLiteral("Ridge"));
    // The empty name and the added record together show that the form was saved first and cleared
    // afterwards. The form also stays open, ready for the next route.
    QVERIFY(lines[0]->text().isEmpty());
    QVERIFY(d->isVisible());
}

void TestRouteDialog::standAloneClosesOnEscape()
{
    QPointer<RouteDialog> d = dialog(kLake, true);
    QTest::keyClick(d->findChildren<QLineEdit*>().at(0), Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    // The deletion waits for the event loop, so the pointer does not turn null at once.
    // QTRY_VERIFY runs events until it does or the time is up.
    QTRY_VERIFY(d.isNull());

    QPointer<RouteDialog> closed = dialog(kLake, true);
    QVERIFY(closed->close());
    QTRY_VERIFY(closed.isNull());
    // Neither way of closing adds a record: the file still has the size of four.
    QCOMPARE(routesBytes(m_logDirectory).size(), 4 * static_cast<int>(RouteLayout::kSize));
}

void TestRouteDialog::embeddedRefusesEscapeAndTheCloseButtonAndSaveKeepsTheForm()
{
    QPointer<RouteDialog> d = dialog(kLake, false);
    const auto lines = d->findChildren<QLineEdit*>();
    QTest::keyClick(lines[0], Qt::Key_Escape);
    QVERIFY(d->isVisible());
    // The close button of the title bar, as the window system sends it.
    QCloseEvent closeButton;
    // close() called by the program sends an event that is not spontaneous. The flag makes this
    // one look as if it came from the window system, and that is the kind the embedded form
    // refuses.
    QSpontaneKeyEvent::setSpontaneous(&closeButton);
    // QCoreApplication::sendEvent() would reset the spontaneous flag, so the event is handed to
    // notify() directly.
    QCoreApplication::instance()->notify(d, &closeButton);
    QVERIFY(!closeButton.isAccepted());
    QCoreApplication::processEvents();
    // Pending events have run by now, so a close that was merely delayed would show. The pointer
    // itself is tested first because a closed form may already be deleted.
    QVERIFY(d && d->isVisible());

    type(lines[1], QStringLiteral("11"));
    QPushButton* save = nullptr;
    for (QPushButton* button : d->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("&Save"))
            save = button;
    }
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(recordAt(m_logDirectory, kLake).distance, 11.0f);
    // Save, unlike New, leaves the texts in place and the form tied to its route, so a further
    // save would write record 1 again.
    QCOMPARE(lines[0]->text(), QStringLiteral("Lake"));
    QCOMPARE(lines[1]->text(), QStringLiteral("11"));
    QCOMPARE(d->editedRoute(), std::optional<quint16>(kLake));

    // The program's own close ends it, so that quitting is never refused.
    QVERIFY(d->close());
    QTRY_VERIFY(d.isNull());
}

void TestRouteDialog::newClearsTheFormAfterASave()
{
    RouteDialog* d = dialog(kLake, false);
    auto* pace = d->findChild<TextSpinBox*>();
    // Lake starts with units other than the first entry, so finding "kph" after the click proves
    // that the spin box was reset.
    QCOMPARE(pace->currentEntry(), QStringLiteral("mph"));
    QTest::mouseClick(d->newButton(), Qt::LeftButton);
    // Direct children only, as a line edit nested in another widget need not be empty.
    for (QLineEdit* line : d->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        QVERIFY(line->text().isEmpty());
    QVERIFY(d->findChild<LimitedTextEdit*>()->toPlainText().isEmpty());
    QCOMPARE(pace->currentEntry(), QStringLiteral("kph"));
    // With no edited route the next save appends a record instead of rewriting Lake.
    QVERIFY(!d->editedRoute());

    // After storing a new route the form still describes a new route: the same name is refused.
    const auto lines = d->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    type(lines[0], QStringLiteral("Ridge"));
    QVERIFY(d->save());
    const MessageBoxCloser boxes;
    // The first save does not turn the form into an editor of the new route. A second one is a
    // second new route with the same name, and is refused.
    QVERIFY(!d->save());
    QCOMPARE(boxes.boxes().size(), std::size_t{1});
    QCOMPARE(boxes.boxes()[0].text, QStringLiteral("You already have a route with that name."));
}

void TestRouteDialog::routeDeletedMeanwhileIsNotWrittenOver()
{
    RouteDialog* d = dialog(kLake, true);
    // The routes window deletes the route while the dialog is open.
    RoutesFile(RoutesFile::currentPath()).markDeleted(kLake);
    // A deletion has two parts, the mark in the file and the removal from the store, and both are
    // done here while the form still refers to route 1.
    m_store->removeRoute(kLake);
    // Taken after the deletion, so the comparison below sees only what the save itself changes.
    const QByteArray before = routesBytes(m_logDirectory);

    type(d->findChildren<QLineEdit*>().at(1), QStringLiteral("12"));
    {
        const MessageBoxCloser boxes;
        d->saveAndClear();
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Whoa!"));
        // Only the start of the message is pinned, and its remaining words may change without
        // failing the test.
        QVERIFY(boxes.boxes()[0].text.startsWith(QStringLiteral("This route has been deleted.")));
    }
    QCOMPARE(routesBytes(m_logDirectory), before);
    QVERIFY(!m_store->findRouteByNumber(kLake));
    QCOMPARE(d->findChildren<QLineEdit*>().at(0)->text(), QStringLiteral("Lake"));

    // Nothing typed is lost: saving again stores the form as a new route.
    QVERIFY(d->save());
    // The refused save cut the form's tie to route 1, so this one appends record 4. The name
    // "Lake" is accepted because its former holder is deleted.
    QCOMPARE(recordCount(m_logDirectory), 5);
    QCOMPARE(recordAt(m_logDirectory, 4).nameText(), QStringLiteral("Lake"));
    QCOMPARE(recordAt(m_logDirectory, 4).distance, 12.0f);
    QVERIFY(recordAt(m_logDirectory, kLake).isDeleted());
}

void TestRouteDialog::routeOfAnotherDirectoryIsNotWrittenOver()
{
    RouteDialog* d = dialog(kLake, true);
    // A log of another directory is loaded while the dialog is open; there, route 1 is another route.
    const QString other = m_directory->path(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    {
        RoutesFile routes(QDir(other).filePath(QStringLiteral("routes.dat")));
        // Two routes are needed so that number 1 exists here too. "Forest" then has the number
        // that Lake has in the first directory, and a save that went by the number alone would
        // overwrite it.
        for (const QString& name : {QStringLiteral("Beach"), QStringLiteral("Forest")}) {
            RouteRecord record;
            record.setNameText(name);
            record.distance = 3.0f;
            routes.append(record);
        }
    }
    // No log file was written under this name, yet the routes lying beside it are loaded. From
    // here on the store belongs to the other directory.
    m_store->loadNamed(QDir(other).filePath(QStringLiteral("other.log")));
    const QByteArray before = routesBytes(other);

    type(d->findChildren<QLineEdit*>().at(1), QStringLiteral("12"));
    {
        const MessageBoxCloser boxes;
        d->saveAndClear();
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Whoa!"));
    }
    QCOMPARE(routesBytes(other), before);
    QCOMPARE(m_store->findRouteByNumber(kLake)->name, QStringLiteral("Forest"));
    QCOMPARE(d->findChildren<QLineEdit*>().at(0)->text(), QStringLiteral("Lake"));
    // The refusal unties the form from number 1 but leaves its texts, which is what lets the next
    // save add a route.
    QVERIFY(!d->editedRoute());

    // Nothing typed is lost: saving again stores the form as a new route of this directory.
    QVERIFY(d->save());
    QCOMPARE(recordCount(other), 3);
    QCOMPARE(recordAt(other, 2).nameText(), QStringLiteral("Lake"));
    QCOMPARE(recordAt(other, 2).distance, 12.0f);
    // The typed 12 goes to the new record only. Lake in the first directory keeps its 10.
    QCOMPARE(recordAt(m_logDirectory, kLake).distance, 10.0f);
}

void TestRouteDialog::routesFileFailureIsShownAsItsText()
{
    RouteDialog* d = dialog(std::nullopt, true);
    type(d->findChildren<QLineEdit*>().at(0), QStringLiteral("Ridge"));
    // A routes file that cannot be opened: a directory stands in its place.
    QFile::remove(QDir(m_logDirectory).filePath(QStringLiteral("routes.dat")));
    // mkdir() fails while a file of that name exists, so this also confirms that the removal
    // worked.
    QVERIFY(QDir(m_logDirectory).mkdir(QStringLiteral("routes.dat")));

    const MessageBoxCloser boxes;
    d->saveAndClear();
    QCOMPARE(boxes.boxes().size(), std::size_t{1});
    QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Whoa!"));
    QVERIFY(boxes.boxes()[0].text.contains(QStringLiteral("routes.dat")));
    QCOMPARE(d->findChildren<QLineEdit*>().at(0)->text(), QStringLiteral("Ridge"));
    // The store must not take on a route that the file failed to store, or the two would differ
    // until the next load.
    QVERIFY(!m_store->findRouteByName(QStringLiteral("Ridge")));
}

void TestRouteDialog::loadOfAMissingRouteClears()
{
    RouteDialog* d = dialog(kHill, false);
    // Record 3 is in the file but deleted, so the store does not know it. The form has to become
    // empty rather than go on showing Hill.
    d->load(quint16{3});
    QVERIFY(d->findChildren<QLineEdit*>().at(0)->text().isEmpty());
    QVERIFY(!d->editedRoute());
    d->load(kLake);
    QCOMPARE(d->findChildren<QLineEdit*>().at(0)->text(), QStringLiteral("Lake"));
    QCOMPARE(d->editedRoute(), std::optional<quint16>(kLake));
    // Loading no route also unties the form from the one it was editing.
    d->load(std::nullopt);
    QVERIFY(!d->editedRoute());
}

void TestRouteDialog::olderProgramsRouteIsWrittenBackByteForByte()
{
    // Route 4, as an older 8-bit program wrote it: Windows-1252 texts, a description that takes
    // more than its 100 bytes as UTF-8, a distance that "%g" would round.
    QByteArray legacy(RouteLayout::kSize, '\0');
    // The literal is split because the letters after \xf6 are hex digits and would become part of
    // the escape.
    const QByteArray legacyName("S\xf6""derbacke");
    legacy.replace(RouteLayout::kName, legacyName.size(), legacyName);
    // "%g" would show this as 5.12346, and a distance read back from that text would have other
    // bytes.
    const float distance = 5.1234567f;
    // The float is copied as bytes because its place in the array need not be aligned for a float.
    std::memcpy(legacy.data() + RouteLayout::kDistance, &distance, sizeof distance);
    legacy[RouteLayout::kRating] = '\xe9';
    // One hundred letters take 100 bytes here and 200 as UTF-8, so the text survives a save only
    // if the old bytes are kept.
    legacy.replace(RouteLayout::kDescription, RouteLayout::kDescriptionSize, QByteArray(RouteLayout::kDescriptionSize, '\xfc'));
    legacy[RouteLayout::kPaceUnits] = 2;
    m_store.reset();
    {
        // The file is closed at the end of this block, which puts the record on disk before the
        // new store loads it.
        QFile routes(QDir(m_logDirectory).filePath(QStringLiteral("routes.dat")));
        QVERIFY(routes.open(QIODevice::Append));
        routes.write(legacy);
    }
    m_store = std::make_unique<LogStore>();
    m_store->loadNamed(m_directory->path(QStringLiteral("logs/test.log")));

    RouteDialog* d = dialog(quint16{4}, false);
    QLineEdit* name = d->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).at(0);
    auto* description = d->findChild<LimitedTextEdit*>();
    QCOMPARE(name->text(), QString::fromUtf8("S\xc3\xb6""derbacke"));
    // Loading shows all 100 letters although they exceed the limit in UTF-8 bytes. The limit that
    // stops typing must not cut a text that is already stored.
    QCOMPARE(description->toPlainText(), QString(100, QChar(0xFC)));
    QCOMPARE(routesBytes(m_logDirectory).size(), 5 * RouteLayout::kSize);
    QVERIFY(d->save());
    // mid() runs to the end of the file, so equality shows an unchanged record 4 and also that no
    // record was appended after it.
    QCOMPARE(routesBytes(m_logDirectory).mid(4 * RouteLayout::kSize), legacy);

    // The description changed: it alone is stored anew, as UTF-8.
    description->selectAll();
    // The whole text is selected, so the first key replaces it and makes room below the limit
    // again.
    typeKeys(description, QStringLiteral("Neu"));
    QVERIFY(d->save());
    const RouteRecord stored = recordAt(m_logDirectory, 4);
    QCOMPARE(stored.descriptionText(), QStringLiteral("Neu"));
    QByteArray expected = legacy;
    // The three letters and 97 zeros fill the 100 bytes. All else is expected as it was, including
    // the name in its old one-byte form and the exact distance.
    expected.replace(RouteLayout::kDescription, RouteLayout::kDescriptionSize, QByteArray("Neu") + QByteArray(97, '\0'));
    QCOMPARE(routesBytes(m_logDirectory).mid(4 * RouteLayout::kSize), expected);
}

// The forms are real widgets, so this test runs under a full QApplication.
QTEST_MAIN(TestRouteDialog)
#include "tst_routedialog.moc"
