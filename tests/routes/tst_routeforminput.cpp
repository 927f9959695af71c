// The route form as it is typed into: the cursor where the keys should go, a distance that is
// not a number refused, Enter in every field, line breaks in the description, a name box wide
// enough for a full name, and names and descriptions of other programs that the form writes
// back byte for byte when the user leaves them alone.

#include "platform/widgets/limitedtextedit.h"
#include "platform/widgets/textspinbox.h"
#include "routedialogtestkit.h"
#include "routes/routedialog.h"
#include "routes/routeregistration.h"
#include "shell/windowopener.h"
#include "shell/windowregistry.h"
#include "formtestkit.h"
#include "storedtexts.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

using namespace RouteDialogTestKit;

class TestRouteFormInput final : public QObject, public RouteDialogFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void distanceThatIsNotANumberIsRefused_data();
    void distanceThatIsNotANumberIsRefused();
    void focusStartsInTheNameAndComesBackAfterNew_data();
    void focusStartsInTheNameAndComesBackAfterNew();
    void formOpenedAsTheProgramOpensItTakesTyping();
    void enterPressesNewInEveryField_data();
    void enterPressesNewInEveryField();
    void lineBreakPastedInTheDescriptionIsABlank_data();
    void lineBreakPastedInTheDescriptionIsABlank();
    void fullNameShowsWithoutScrolling_data();
    void fullNameShowsWithoutScrolling();
    void nameLeftAloneKeepsItsBytes_data() { StoredTexts::addTable(); }
    void nameLeftAloneKeepsItsBytes();
    void descriptionLeftAloneKeepsItsBytes_data() { StoredTexts::addTable(); }
    void descriptionLeftAloneKeepsItsBytes();

private:
    enum class TextField { Name, Description };
    /**
     * Writes the row's bytes into a text field of route Lake, opens the form beside a performance
     * form on it, types the row's text at the end of that field and presses "~Save" twice; after
     * each save routes.dat is as it was but for the field, which holds the row's expected bytes.
     */
    void saveLeavingTheOtherFieldsAlone(TextField textField);
};

void TestRouteFormInput::distanceThatIsNotANumberIsRefused_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("message");

    const QString c = QStringLiteral("C");
    const QString rule = QStringLiteral("Distance must be a number from 0 to 3.4e+38, such as 12.5.");
    const QString germanRule = QStringLiteral("Distance must be a number from 0 to 3.4e+38, such as 12.5 or 12,5.");
    QTest::newRow("letters") << c << QStringLiteral("abc") << false << rule;
    QTest::newRow("too large for the record") << c << QStringLiteral("1e39") << false << rule;
    QTest::newRow("forty digits") << c << QString(40, QLatin1Char('9')) << false << rule;
    QTest::newRow("negative") << c << QStringLiteral("-5") << false << rule;
    QTest::newRow("with a unit") << c << QStringLiteral("12.5 km") << false << rule;
    QTest::newRow("comma on a point desktop") << c << QStringLiteral("12,5") << false << rule;
    QTest::newRow("two points") << c << QStringLiteral("1.2.3") << false << rule;
    QTest::newRow("infinity") << c << QStringLiteral("inf") << false << rule;
    QTest::newRow("not a number") << c << QStringLiteral("nan") << false << rule;
    QTest::newRow("point alone") << c << QStringLiteral(".") << false << rule;
    QTest::newRow("editing a route") << c << QStringLiteral("far") << true << rule;
    QTest::newRow("grouped on a comma desktop") << QStringLiteral("de_DE") << QStringLiteral("1.234,5") << false << germanRule;
}

void TestRouteFormInput::distanceThatIsNotANumberIsRefused()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, editing);
    QFETCH(QString, message);

    QLocale::setDefault(QLocale(locale));
    RouteDialog* d = dialog(editing ? std::optional<quint16>(kHill) : std::nullopt, true);
    const auto lines = d->findChildren<QLineEdit*>();
    if (!editing)
        type(lines[0], QStringLiteral("Ridge"));
    type(lines[1], typed);
    const QByteArray before = routesBytes(m_logDirectory);
    QSignalSpy added(m_store.get(), &LogStore::routeAdded);
    QSignalSpy changed(m_store.get(), &LogStore::routeChanged);

    {
        const MessageBoxCloser boxes;
        QTest::keyClick(lines[1], Qt::Key_Return);
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Whoa!"));
        QCOMPARE(boxes.boxes()[0].text, message);
        QCOMPARE(boxes.boxes()[0].format, Qt::PlainText);
    }
    // Nothing is stored, and the form stays as typed for the distance to be put right.
    QCOMPARE(routesBytes(m_logDirectory), before);
    QCOMPARE(added.count(), 0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(d->isVisible());
    QCOMPARE(lines[0]->text(), editing ? QStringLiteral("Hill") : QStringLiteral("Ridge"));
    QCOMPARE(lines[1]->text(), typed);
    QCOMPARE(d->editedRoute(), editing ? std::optional<quint16>(kHill) : std::nullopt);
    // The box has gone; the dialog gives the distance field the keys once it is active again.
    QCOMPARE(d->focusWidget(), lines[1]);
}

void TestRouteFormInput::focusStartsInTheNameAndComesBackAfterNew_data()
{
    QTest::addColumn<bool>("standAlone");

    QTest::newRow("stand-alone") << true;
    QTest::newRow("embedded") << false;
}

void TestRouteFormInput::focusStartsInTheNameAndComesBackAfterNew()
{
    QFETCH(bool, standAlone);

    RouteDialog* d = dialog(std::nullopt, standAlone);
    QVERIFY(QTest::qWaitForWindowActive(d));
    const auto lines = d->findChildren<QLineEdit*>();
    // Beside a performance form, that form decides where the keys go first.
    if (!standAlone)
        lines[0]->setFocus();
    QCOMPARE(QApplication::focusWidget(), lines[0]);

    // Typed straight away, the keys go into the name.
    QTest::keyClicks(QApplication::focusWidget(), "Ridge");
    lines[1]->setFocus();
    QTest::keyClicks(lines[1], "4");
    QTest::keyClick(lines[1], Qt::Key_Return);
    QCOMPARE(recordAt(m_logDirectory, 4).nameText(), QStringLiteral("Ridge"));
    QVERIFY(lines[0]->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), lines[0]);

    // The next route is typed the same way.
    QTest::keyClicks(QApplication::focusWidget(), "Dunes");
    QTest::mouseClick(d->newButton(), Qt::LeftButton);
    QCOMPARE(recordAt(m_logDirectory, 5).nameText(), QStringLiteral("Dunes"));
    QCOMPARE(QApplication::focusWidget(), lines[0]);

    // A name refused sends the cursor back to the name, once the box has gone.
    auto* description = d->findChild<LimitedTextEdit*>();
    description->setFocus();
    QTest::keyClicks(description, "No name");
    const MessageBoxCloser boxes;
    QTest::keyClick(description, Qt::Key_Return);
    QCOMPARE(boxes.boxes().size(), std::size_t{1});
    QCOMPARE(d->focusWidget(), lines[0]);
    QCOMPARE(description->toPlainText(), QStringLiteral("No name"));
}

void TestRouteFormInput::formOpenedAsTheProgramOpensItTakesTyping()
{
    // The stand-alone form as Alt+R opens it: through the registry, owned by the main window.
    struct NoOpener final : WindowOpener {
        void openWindow(const WindowRequest&) override {}
    } opener;
    QWidget mainWindow;
    mainWindow.show();
    WindowRegistry registry;
    registerRouteWindows(registry);
    const WindowRegistry::Entry* entry = registry.find(WindowRequest::Kind::RouteDialog);
    QVERIFY(entry);
    QPointer<QWidget> window = entry->create(WindowContext{.log = *m_store, .opener = opener, .mainWindow = &mainWindow},
                                             WindowRequest{.kind = WindowRequest::Kind::RouteDialog});
    auto* d = qobject_cast<RouteDialog*>(window.data());
    QVERIFY(d);
    QCOMPARE(d->pos(), QPoint(150, 150));
    QVERIFY(QTest::qWaitForWindowActive(d));
    QTest::keyClicks(QApplication::focusWidget(), "Ridge");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(recordAt(m_logDirectory, 4).nameText(), QStringLiteral("Ridge"));
    delete window.data();
}

void TestRouteFormInput::enterPressesNewInEveryField_data()
{
    QTest::addColumn<int>("field");

    QTest::newRow("name") << 0;
    QTest::newRow("distance") << 1;
    QTest::newRow("rating") << 2;
    QTest::newRow("pace units") << 3;
    QTest::newRow("description") << 4;
}

void TestRouteFormInput::enterPressesNewInEveryField()
{
    QFETCH(int, field);

    RouteDialog* d = dialog(std::nullopt, true);
    const auto lines = d->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    auto* description = d->findChild<LimitedTextEdit*>();
    type(lines[0], QStringLiteral("Ridge"));
    type(lines[1], QStringLiteral("8"));
    type(description, QStringLiteral("Over the top"));
    QWidget* const fields[] = {lines[0], lines[1], lines[2], d->findChild<TextSpinBox*>(), description};
    QWidget* target = fields[field];
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);

    QCOMPARE(recordCount(m_logDirectory), 5);
    const RouteRecord stored = recordAt(m_logDirectory, 4);
    QCOMPARE(stored.nameText(), QStringLiteral("Ridge"));
    QCOMPARE(stored.distance, 8.0f);
    // Enter stored the description as typed, with no line break.
    QCOMPARE(stored.descriptionText(), QStringLiteral("Over the top"));
    QVERIFY(lines[0]->text().isEmpty());
    QVERIFY(description->toPlainText().isEmpty());
}

void TestRouteFormInput::lineBreakPastedInTheDescriptionIsABlank_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("stored");

    QTest::newRow("line feed") << QStringLiteral("Up the hill\nand back") << QStringLiteral("Up the hill and back");
    QTest::newRow("carriage return and line feed") << QStringLiteral("Up\r\nback") << QStringLiteral("Up back");
    QTest::newRow("two lines apart") << QStringLiteral("Up\n\nback") << QStringLiteral("Up  back");
    QTest::newRow("paragraph separator") << QStringLiteral("Up\u2029back") << QStringLiteral("Up back");
    QTest::newRow("line separator") << QStringLiteral("Up\u2028back") << QStringLiteral("Up back");
}

void TestRouteFormInput::lineBreakPastedInTheDescriptionIsABlank()
{
    QFETCH(QString, pasted);
    QFETCH(QString, stored);

    RouteDialog* d = dialog(std::nullopt, true);
    type(d->findChildren<QLineEdit*>().at(0), QStringLiteral("Ridge"));
    auto* description = d->findChild<LimitedTextEdit*>();
    description->setFocus();
    QApplication::clipboard()->setText(pasted);
    description->paste();
    QCOMPARE(description->toPlainText(), stored);
    QCOMPARE(description->document()->blockCount(), 1);
    QVERIFY(d->save());
    QCOMPARE(recordAt(m_logDirectory, 4).descriptionText(), stored);
}

void TestRouteFormInput::fullNameShowsWithoutScrolling_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("W") << QString(15, QLatin1Char('W'));
    QTest::newRow("M") << QString(15, QLatin1Char('M'));
    QTest::newRow("@") << QString(15, QLatin1Char('@'));
    QTest::newRow("words") << QStringLiteral("Mountain Wharf!");
}

void TestRouteFormInput::fullNameShowsWithoutScrolling()
{
    QFETCH(QString, name);

    RouteDialog* d = dialog(std::nullopt, true);
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QLineEdit* field = d->findChildren<QLineEdit*>().at(0);
    type(field, name);
    QCOMPARE(field->text(), name);

    // With the cursor after the last character the first one has not moved out of sight: the
    // cursor is as far from the start as the whole text is wide.
    const auto cursorRect = [field] { return field->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    field->setCursorPosition(0);
    field->repaint();
    const int start = cursorRect().center().x();
    field->end(false);
    field->repaint();
    const int end = cursorRect().center().x();
    QCOMPARE(end - start, field->fontMetrics().horizontalAdvance(name));
    QVERIFY(cursorRect().right() <= field->rect().right());
}

void TestRouteFormInput::nameLeftAloneKeepsItsBytes()
{
    saveLeavingTheOtherFieldsAlone(TextField::Name);
}

void TestRouteFormInput::descriptionLeftAloneKeepsItsBytes()
{
    saveLeavingTheOtherFieldsAlone(TextField::Description);
}

void TestRouteFormInput::saveLeavingTheOtherFieldsAlone(TextField textField)
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, typed);
    QFETCH(QByteArray, expected);

    const bool name = textField == TextField::Name;
    const int width = static_cast<int>(name ? RouteLayout::kNameSize : RouteLayout::kDescriptionSize);
    const auto at = static_cast<qsizetype>(kLake * RouteLayout::kSize + (name ? RouteLayout::kName : RouteLayout::kDescription));
    QByteArray routes = routesBytes(m_logDirectory);
    routes.replace(at, width, StoredTexts::field(stored, width));
    m_directory->writeFile(QStringLiteral("logs/routes.dat"), routes);
    m_store->loadNamed(m_directory->path(QStringLiteral("logs/test.log")));

    RouteDialog* d = dialog(kLake, false);
    QWidget* field = name ? static_cast<QWidget*>(d->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).at(0))
                          : static_cast<QWidget*>(d->findChild<LimitedTextEdit*>());
    if (!typed.isEmpty()) {
        field->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->end(false);
        else
            qobject_cast<LimitedTextEdit*>(field)->moveCursor(QTextCursor::End);
        typeKeys(field, typed);
    }
    routes.replace(at, width, StoredTexts::field(expected, width));
    QPushButton* save = buttonReading(d, QStringLiteral("&Save"));
    QVERIFY(save);
    save->click();
    QCOMPARE(routesBytes(m_logDirectory), routes);
    // Saved again untouched, the field keeps what the first save wrote.
    save->click();
    QCOMPARE(routesBytes(m_logDirectory), routes);
    QCOMPARE(d->editedRoute(), std::optional<quint16>(kLake));
}

QTEST_MAIN(TestRouteFormInput)
#include "tst_routeforminput.moc"
