// The route form beside the performance form on real widgets: what its "~New", Enter and
// "~Save" create and what they rename, read back from the bytes of routes.dat and from the
// workouts that name the routes.

#include "../routes/routedialogtestkit.h"
#include "formtestkit.h"
#include "performances/performancedialog.h"
#include "performancestestkit.h"
#include "routes/routedialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <bit>

using namespace PerformancesTestKit;
using RouteDialogTestKit::recordAt;
using RouteDialogTestKit::recordCount;
using RouteDialogTestKit::routesBytes;

namespace {

constexpr quint16 kLake = 1;
constexpr int kRouteSize = static_cast<int>(RouteLayout::kSize);

/** How the user stores the route form. */
enum class Press { NewButton, Enter, SaveButton };

/** A performance form and the route form beside it, found as a user finds them. */
struct Forms {
    PerformanceDialog* dialog;
    QComboBox* routes;
    RouteDialog* route;
    QLineEdit* name;
    QLineEdit* distance;

    explicit Forms(PerformanceDialog* d) : dialog(d), routes(d->findChild<QComboBox*>()), route(d->routeDialog())
    {
        const auto lines = route->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        name = lines.value(0);
        distance = lines.value(1);
    }

    void press(Press how) const
    {
        switch (how) {
        case Press::NewButton:
            QTest::mouseClick(route->newButton(), Qt::LeftButton);
            break;
        case Press::Enter:
            route->activateWindow();
            if (!QTest::qWaitForWindowActive(route))
                QFAIL("the route form did not become active");
            name->setFocus();
            QTest::keyClick(name, Qt::Key_Return);
            break;
        case Press::SaveButton:
            QTest::mouseClick(buttonReading(route, QStringLiteral("&Save")), Qt::LeftButton);
            break;
        }
    }

    /** After "~New" and Enter the form is empty for another route; "~Save" keeps what it shows. */
    static bool keepsTheForm(Press how) { return how == Press::SaveButton; }

    QStringList routeNames() const
    {
        QStringList names;
        for (int i = 0; i < routes->count(); ++i)
            names << routes->itemText(i);
        return names;
    }
};

} // namespace

Q_DECLARE_METATYPE(Press)

class TestPerformanceRouteForm final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twoRoutesInARowAreTwoRoutes_data();
    void twoRoutesInARowAreTwoRoutes();
    void routeChosenInTheBoxIsRenamed_data();
    void routeChosenInTheBoxIsRenamed();
    void everyWayThroughTheBoxAndTheForm();
    void editSavedTwiceStoresWhatWasTypedLast();

private:
    PerformanceDialog* open(qint64 index);
    /** The route a form opened on workout `record` shows in its box. */
    QString routeShownFor(std::uint32_t record);
    /** Loads a new log in a directory of its own, which has no routes yet; returns the directory. */
    QString loadLogWithoutRoutes();
    QString logDirectory() const { return m_directory->path(QStringLiteral("logs")); }
};

void TestPerformanceRouteForm::init()
{
    setUp();
}

void TestPerformanceRouteForm::cleanup()
{
    deletePerformanceForms();
    tearDown();
}

PerformanceDialog* TestPerformanceRouteForm::open(qint64 index)
{
    return showPerformanceForm(*m_store, index);
}

QString TestPerformanceRouteForm::routeShownFor(std::uint32_t record)
{
    const std::unique_ptr<PerformanceDialog> form(open(record));
    return Forms(form.get()).routes->currentText();
}

QString TestPerformanceRouteForm::loadLogWithoutRoutes()
{
    const QString directory = m_directory->makeDirectory(QStringLiteral("fresh"));
    m_store->loadNamed(QDir(directory).filePath(QStringLiteral("fresh.log")));
    return directory;
}

void TestPerformanceRouteForm::twoRoutesInARowAreTwoRoutes_data()
{
    QTest::addColumn<Press>("first");
    QTest::addColumn<Press>("second");
    QTest::newRow("New, New") << Press::NewButton << Press::NewButton;
    QTest::newRow("Enter, Enter") << Press::Enter << Press::Enter;
    QTest::newRow("Save, Save") << Press::SaveButton << Press::SaveButton;
    QTest::newRow("Save, New") << Press::SaveButton << Press::NewButton;
    QTest::newRow("New, Save") << Press::NewButton << Press::SaveButton;
}

void TestPerformanceRouteForm::twoRoutesInARowAreTwoRoutes()
{
    QFETCH(Press, first);
    QFETCH(Press, second);

    const QString directory = loadLogWithoutRoutes();
    const Forms forms(open(-1));
    typeOver(forms.name, QStringLiteral("Lake"));
    typeOver(forms.distance, QStringLiteral("10"));
    forms.press(first);

    QCOMPARE(recordCount(directory), 1);
    QCOMPARE(recordAt(directory, 0).nameText(), QStringLiteral("Lake"));
    QCOMPARE(recordAt(directory, 0).distance, 10.0f);
    const QByteArray lake = routesBytes(directory);
    // The new route is chosen for the workout; the route form still describes a new route.
    QTRY_COMPARE(forms.routes->currentText(), QStringLiteral("Lake"));
    QCOMPARE(forms.dialog->currentRouteNumber(), std::optional<quint16>(0));
    QCOMPARE(forms.route->editedRoute(), std::nullopt);
    QCOMPARE(forms.name->text(), Forms::keepsTheForm(first) ? QStringLiteral("Lake") : QString());
    const std::uint32_t workout = m_store->savePerformance(performanceOn({2, 5, 2026}, 0, {0, 45, 0}), -1);

    typeOver(forms.name, QStringLiteral("Pond"));
    forms.press(second);

    QCOMPARE(recordCount(directory), 2);
    QCOMPARE(routesBytes(directory).left(kRouteSize), lake);
    QCOMPARE(recordAt(directory, 1).nameText(), QStringLiteral("Pond"));
    QCOMPARE(forms.routeNames(), (QStringList{"Lake", "Pond"}));
    QCOMPARE(forms.routes->currentText(), QStringLiteral("Pond"));
    QCOMPARE(forms.route->editedRoute(), std::nullopt);
    QCOMPARE(forms.name->text(), Forms::keepsTheForm(second) ? QStringLiteral("Pond") : QString());
    QCOMPARE(routeShownFor(workout), QStringLiteral("Lake"));
}

void TestPerformanceRouteForm::routeChosenInTheBoxIsRenamed_data()
{
    QTest::addColumn<Press>("how");
    QTest::newRow("New") << Press::NewButton;
    QTest::newRow("Enter") << Press::Enter;
    QTest::newRow("Save") << Press::SaveButton;
}

void TestPerformanceRouteForm::routeChosenInTheBoxIsRenamed()
{
    QFETCH(Press, how);

    const QByteArray before = routesBytes(logDirectory());
    const Forms forms(open(-1));
    QVERIFY(pickFromList(forms.routes, QStringLiteral("Lake")));
    QCOMPARE(forms.route->editedRoute(), std::optional<quint16>(kLake));
    QCOMPARE(forms.name->text(), QStringLiteral("Lake"));
    typeOver(forms.name, QStringLiteral("Mere"));
    forms.press(how);

    // Lake's record carries the new name and nothing else new; every other record is as it was.
    RouteRecord renamed = RouteRecord::decode(before.constData() + kRouteSize);
    renamed.setNameText(QStringLiteral("Mere"));
    QByteArray expected = before;
    renamed.encode(expected.data() + kRouteSize);
    QCOMPARE(routesBytes(logDirectory()), expected);
    QTRY_COMPARE(forms.routeNames(), (QStringList{"Hill", "Mere", "River"}));
    QCOMPARE(forms.routes->currentText(), QStringLiteral("Mere"));
    // The fixture's workouts on Lake, records 0 and 5, follow the new name.
    QCOMPARE(routeShownFor(0), QStringLiteral("Mere"));
    QCOMPARE(routeShownFor(5), QStringLiteral("Mere"));

    const bool kept = Forms::keepsTheForm(how);
    QCOMPARE(forms.route->editedRoute(), kept ? std::optional<quint16>(kLake) : std::nullopt);
    QCOMPARE(forms.name->text(), kept ? QStringLiteral("Mere") : QString());
}

void TestPerformanceRouteForm::everyWayThroughTheBoxAndTheForm()
{
    const QString directory = logDirectory();
    const Forms forms(open(-1));
    const auto storeAs = [&forms](const QString& name, Press how) {
        typeOver(forms.name, name);
        forms.press(how);
    };

    // Lake chosen in the box and renamed; the next "~New" creates a route, and the one after another.
    QVERIFY(pickFromList(forms.routes, QStringLiteral("Lake")));
    storeAs(QStringLiteral("Mere"), Press::NewButton);
    QCOMPARE(recordCount(directory), 4);
    const QByteArray mere = routesBytes(directory).mid(kRouteSize, kRouteSize);
    storeAs(QStringLiteral("Creek"), Press::NewButton);
    QCOMPARE(recordCount(directory), 5);
    const QByteArray creek = routesBytes(directory).mid(4 * kRouteSize, kRouteSize);
    storeAs(QStringLiteral("Fen"), Press::NewButton);
    QCOMPARE(recordCount(directory), 6);
    QCOMPARE(routesBytes(directory).mid(kRouteSize, kRouteSize), mere);
    QCOMPARE(routesBytes(directory).mid(4 * kRouteSize, kRouteSize), creek);
    QCOMPARE(recordAt(directory, 5).nameText(), QStringLiteral("Fen"));
    QCOMPARE(forms.routes->currentText(), QStringLiteral("Fen"));

    // The route just created, picked in the box that already shows it, is edited in the form.
    QVERIFY(pickFromList(forms.routes, QStringLiteral("Fen")));
    QCOMPARE(forms.route->editedRoute(), std::optional<quint16>(5));
    QCOMPARE(forms.name->text(), QStringLiteral("Fen"));
    storeAs(QStringLiteral("Fenn"), Press::NewButton);
    QCOMPARE(recordCount(directory), 6);
    QCOMPARE(recordAt(directory, 5).nameText(), QStringLiteral("Fenn"));

    // Another route chosen, then one created earlier: each in turn is the one edited.
    QVERIFY(pickFromList(forms.routes, QStringLiteral("Hill")));
    QCOMPARE(forms.route->editedRoute(), std::optional<quint16>(0));
    QVERIFY(pickFromList(forms.routes, QStringLiteral("Creek")));
    QCOMPARE(forms.route->editedRoute(), std::optional<quint16>(4));
    storeAs(QStringLiteral("Brook"), Press::NewButton);
    QCOMPARE(recordCount(directory), 6);
    QCOMPARE(recordAt(directory, 4).nameText(), QStringLiteral("Brook"));
    QCOMPARE(recordAt(directory, 0).nameText(), QStringLiteral("Hill"));

    // A new route stored with "~Save" is still a new route: stored again unchanged, it is refused.
    storeAs(QStringLiteral("Tarn"), Press::SaveButton);
    QCOMPARE(recordCount(directory), 7);
    {
        MessageBoxCloser closer;
        forms.press(Press::SaveButton);
        QTRY_COMPARE(closer.boxes().size(), std::size_t{1});
        QCOMPARE(closer.boxes().front().text, QStringLiteral("You already have a route with that name."));
    }
    QCOMPARE(recordCount(directory), 7);
    QCOMPARE(forms.routeNames(), (QStringList{"Brook", "Fenn", "Hill", "Mere", "River", "Tarn"}));
}

void TestPerformanceRouteForm::editSavedTwiceStoresWhatWasTypedLast()
{
    // A distance the form shows rounded ("12.3457") is written back whole while it is left alone.
    RouteRecord lake = recordAt(logDirectory(), kLake);
    lake.distance = 12.3456789f;
    QCOMPARE(m_store->saveRoute(lake, kLake).outcome, LogStore::RouteSave::Outcome::Saved);
    const Forms forms(open(-1));
    QVERIFY(pickFromList(forms.routes, QStringLiteral("Lake")));
    QCOMPARE(forms.distance->text(), QStringLiteral("12.3457"));

    typeOver(forms.distance, QStringLiteral("11"));
    forms.press(Press::SaveButton);
    QCOMPARE(recordAt(logDirectory(), kLake).distance, 11.0f);
    // Typed back after that save, the shown text is the user's number, not the bytes of before.
    typeOver(forms.distance, QStringLiteral("12.3457"));
    forms.press(Press::SaveButton);
    // Compared bit for bit: a fuzzy comparison of floats would take the old bytes for these.
    QCOMPARE(std::bit_cast<quint32>(recordAt(logDirectory(), kLake).distance), std::bit_cast<quint32>(12.3457f));
    QCOMPARE(recordCount(logDirectory()), 4);
}

QTEST_MAIN(TestPerformanceRouteForm)
#include "tst_performancerouteform.moc"
