// The rows of the routes window: the byte order of names, a run of routes and single routes at
// their sorted places, a changed route kept in its place, and the texts of the four columns.

#include "data/route.h"
#include "routes/routesmodel.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>

namespace {

// Fills nameBytes with the UTF-8 form of the same name, so the bytes and the shown text of a test
// route agree. The description is built from the name too, which lets a test see that a rename
// reached the last column.
Route route(quint16 number, const QString& name, float distance = 5.0f)
{
    Route r;
    r.number = number;
    r.name = name;
    r.nameBytes = name.toUtf8();
    r.distance = distance;
    r.rating = QStringLiteral("A");
    r.description = QStringLiteral("About ") + name;
    return r;
}

// Reads through data() in row order, so one comparison checks both the order of the rows and the
// text of the name column.
QStringList names(const RoutesModel& model)
{
    QStringList listed;
    for (int row = 0; row < model.rowCount(); ++row)
        listed << model.data(model.index(row, RoutesModel::NameColumn)).toString();
    return listed;
}

} // namespace

class TestRoutesModel final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesAreOrderedByTheirBytes_data();
    void namesAreOrderedByTheirBytes();
    void routeAddedGoesToItsSortedPlace();
    void changedRouteKeepsItsPlace();
    void routeListedAgainIsChangedNotDoubled();
    void removedRouteLeavesItsRow();
    void columnsShowTheRoutesTexts_data();
    void columnsShowTheRoutesTexts();
    void headings();

private:
    std::unique_ptr<RoutesModel> m_model;
    // Declared after the model it observes, so that it is also destroyed first if cleanup() has
    // not run.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestRoutesModel::init()
{
    m_model = std::make_unique<RoutesModel>();
    // Attached while the model is still empty, the tester follows every later insertion, change
    // and removal. In QtTest mode an inconsistent signal or index fails the running test.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestRoutesModel::cleanup()
{
    // The tester goes before the model it was given, the reverse of the order in init().
    m_tester.reset();
    m_model.reset();
}

// Both rows share one expected list, since a run and single additions must end in the same order.
void TestRoutesModel::namesAreOrderedByTheirBytes_data()
{
    QTest::addColumn<bool>("oneByOne");

    QTest::newRow("a run into an empty list") << false;
    QTest::newRow("one route at a time") << true;
}

void TestRoutesModel::namesAreOrderedByTheirBytes()
{
    QFETCH(bool, oneByOne);

    // Every uppercase letter before every lowercase one, digits and blanks before both, and a
    // letter stored in two bytes (0xC3 0x89 for "É") after all of them.
    const std::vector<Route> routes = {
        route(0, QStringLiteral("bravo")), route(1, QStringLiteral("Alpha")), route(2, QStringLiteral("alpha")),
        route(3, QStringLiteral("Zulu")),  route(4, QStringLiteral("\u00c9cluse")), route(5, QStringLiteral("10K")),
        route(6, QStringLiteral("Alp")),   route(7, QStringLiteral("Alp 2")),
    };
    if (oneByOne) {
        for (const Route& r : routes)
            m_model->addRoute(r);
    } else {
        m_model->addRoutes(routes);
    }
    // The route numbers play no part here. "Alp" is the start of two other names and comes before
    // them, and "Alp 2" precedes "Alpha" because a blank (0x20) is below "h" (0x68).
    QCOMPARE(names(*m_model), (QStringList{"10K", "Alp", "Alp 2", "Alpha", "Zulu", "alpha", "bravo", "\u00c9cluse"}));
}

void TestRoutesModel::routeAddedGoesToItsSortedPlace()
{
    m_model->addRoutes({route(0, QStringLiteral("Hill")), route(1, QStringLiteral("Lake")), route(2, QStringLiteral("River"))});
    // Created after the first run, so it records only the insertions that follow.
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    m_model->addRoute(route(3, QStringLiteral("Forest")));
    m_model->addRoute(route(4, QStringLiteral("Marsh")));
    m_model->addRoute(route(5, QStringLiteral("beach")));
    // A run into a list that has rows goes row by row as well.
    m_model->addRoutes({route(6, QStringLiteral("Aa")), route(7, QStringLiteral("Zz"))});
    QCOMPARE(names(*m_model), (QStringList{"Aa", "Forest", "Hill", "Lake", "Marsh", "River", "Zz", "beach"}));
    // Three single routes and two from the second run, each with a signal of its own. Argument 1
    // of rowsInserted is the first new row, counted in the list as it stood at that moment and not
    // in the final one.
    QCOMPARE(inserted.count(), 5);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0); // Forest before Hill
    QCOMPARE(inserted.at(1).at(1).toInt(), 3); // Marsh after Lake
    QCOMPARE(inserted.at(2).at(1).toInt(), 5); // beach last
    // findRoute() takes a route number and gives a row. Number 4 is Marsh, which went in at row 3
    // and moved to row 4 when Aa was put on top. A number that is not listed gives no row.
    QCOMPARE(m_model->findRoute(4), std::optional<int>(4));
    QCOMPARE(m_model->findRoute(9), std::nullopt);
}

void TestRoutesModel::changedRouteKeepsItsPlace()
{
    m_model->addRoutes({route(0, QStringLiteral("Hill")), route(1, QStringLiteral("Lake")), route(2, QStringLiteral("River"))});
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    // The number picks the row to change. Zenith would sort last by its name, yet it must stay at
    // row 0, with one dataChanged for that row and no move.
    m_model->changeRoute(route(0, QStringLiteral("Zenith"), 7.5f));
    QCOMPARE(names(*m_model), (QStringList{"Zenith", "Lake", "River"}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(m_model->data(m_model->index(0, RoutesModel::DistanceColumn)).toString(), QStringLiteral("7.5"));
    QCOMPARE(m_model->data(m_model->index(0, RoutesModel::DescriptionColumn)).toString(), QStringLiteral("About Zenith"));

    // Later routes find their places by the names the rows were placed by.
    m_model->addRoute(route(3, QStringLiteral("Island")));
    m_model->addRoute(route(4, QStringLiteral("Forest")));
    // Row 0 shows Zenith but still counts as Hill. Island falls between Hill and Lake and so lands
    // just below it, and Forest comes before Hill and so goes on top. Compared with the shown
    // name, Island would have gone above Zenith.
    QCOMPARE(names(*m_model), (QStringList{"Forest", "Zenith", "Island", "Lake", "River"}));

    // A route that is not listed changes nothing.
    m_model->changeRoute(route(9, QStringLiteral("Nowhere")));
    QCOMPARE(m_model->rowCount(), 5);
}

void TestRoutesModel::routeListedAgainIsChangedNotDoubled()
{
    m_model->addRoutes({route(0, QStringLiteral("Hill")), route(1, QStringLiteral("Lake"))});
    // Number 1 is already listed, so the addition must act as a change: still two rows, with the
    // new distance in the old one.
    m_model->addRoute(route(1, QStringLiteral("Lake"), 12.0f));
    QCOMPARE(names(*m_model), (QStringList{"Hill", "Lake"}));
    QCOMPARE(m_model->data(m_model->index(1, RoutesModel::DistanceColumn)).toString(), QStringLiteral("12"));
}

void TestRoutesModel::removedRouteLeavesItsRow()
{
    m_model->addRoutes({route(0, QStringLiteral("Hill")), route(1, QStringLiteral("Lake")), route(2, QStringLiteral("River"))});
    m_model->removeRoute(1);
    QCOMPARE(names(*m_model), (QStringList{"Hill", "River"}));
    // The argument is a route number, not a row. Route 1 is gone by now, so this call must do
    // nothing, although River stands at row 1.
    m_model->removeRoute(1);
    QCOMPARE(m_model->rowCount(), 2);
    m_model->removeRoute(0);
    // River is found by its number 2 even though it is at row 0 after Hill has gone.
    m_model->removeRoute(2);
    QCOMPARE(m_model->rowCount(), 0);
}

void TestRoutesModel::columnsShowTheRoutesTexts_data()
{
    QTest::addColumn<float>("distance");
    QTest::addColumn<QString>("shown");

    QTest::newRow("10") << 10.0f << QStringLiteral("10");
    QTest::newRow("12.5") << 12.5f << QStringLiteral("12.5");
    QTest::newRow("5.25") << 5.25f << QStringLiteral("5.25");
    QTest::newRow("0") << 0.0f << QStringLiteral("0");
    // A float holds 3.1 as roughly 3.0999999, and the column must not show those digits.
    QTest::newRow("3.1 as a single") << 3.1f << QStringLiteral("3.1");
    // The expected texts fit a general format with six significant digits, in which a number of
    // seven whole digits turns to exponent form.
    QTest::newRow("2500000") << 2500000.0f << QStringLiteral("2.5e+06");
}

void TestRoutesModel::columnsShowTheRoutesTexts()
{
    QFETCH(float, distance);
    QFETCH(QString, shown);

    Route r = route(0, QStringLiteral("Hill"), distance);
    r.rating = QStringLiteral("B");
    // Markup in a description must come back character for character, as plain text.
    r.description = QStringLiteral("<b>not bold</b>");
    m_model->addRoute(r);
    const auto cell = [this](int column) { return m_model->data(m_model->index(0, column)).toString(); };
    QCOMPARE(cell(RoutesModel::NameColumn), QStringLiteral("Hill"));
    QCOMPARE(cell(RoutesModel::DistanceColumn), shown);
    QCOMPARE(cell(RoutesModel::RatingColumn), QStringLiteral("B"));
    QCOMPARE(cell(RoutesModel::DescriptionColumn), QStringLiteral("<b>not bold</b>"));
    // A role the model has nothing for must give an invalid variant, not an empty text.
    QVERIFY(!m_model->data(m_model->index(0, 0), Qt::DecorationRole).isValid());
}

void TestRoutesModel::headings()
{
    QStringList headings;
    for (int column = 0; column < m_model->columnCount(); ++column)
        headings << m_model->headerData(column, Qt::Horizontal).toString();
    // The loop runs to columnCount(), so a column added, dropped or moved fails here as well as a
    // changed heading.
    QCOMPARE(headings, (QStringList{"Name", "Distance (km)", "Rating", "Description"}));
}

// A model needs no widgets, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestRoutesModel)
#include "tst_routesmodel.moc"
