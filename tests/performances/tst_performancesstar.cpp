// The star of each route's best time in the Time column of a performances window: it follows a
// save, an edit, a delete and an undo in an open list, ties all get it, and its tool tip names
// the route.

#include "performancestestkit.h"

#include <QIcon>
#include <QTableView>

using namespace PerformancesTestKit;

Q_DECLARE_METATYPE(Performance)

namespace {

const DateKey kAllYears = DateKeys::kAllYears;
const DateKey kMarch1998 = DateKeys::monthKey(1998, 3);

constexpr quint16 kHill = 0;
constexpr quint16 kRiver = 2;

/** The records whose Time cell shows the star, in list order. */
Records starred(const PerformancesFrame* frame)
{
    Records records;
    const PerformancesModel* model = frame->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QVariant decoration = model->data(model->index(r, PerformancesModel::TimeColumn), Qt::DecorationRole);
        if (!decoration.value<QIcon>().isNull())
            records.append(model->rowAt(r).index);
    }
    return records;
}

} // namespace

class TestPerformancesStar final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void eachRouteBestIsStarred();
    void starFollowsAChange_data();
    void starFollowsAChange();
    void starComesBackWithAnUndo();
    void theTimeTextAndItsSortStayAsTheyWere();
    void aMovedBestRepaintsTheTimeColumn();
    void theTipShowsANameAsTypedAndUntimedRowsHaveNoStar();
};

void TestPerformancesStar::eachRouteBestIsStarred()
{
    // Lake's best is record 0 (0:52:00), Hill's record 2 (0:45:10), River's record 6 (0:25:30).
    PerformancesFrame* frame = open(kAllYears);
    QCOMPARE(starred(frame), (Records{2, 6, 0}));
    const int row = *frame->model()->findRecord(2);
    const QModelIndex time = frame->model()->index(row, PerformancesModel::TimeColumn);
    QCOMPARE(frame->model()->data(time, Qt::ToolTipRole).toString(), QStringLiteral("Best time on Hill"));
    const QModelIndex date = frame->model()->index(row, PerformancesModel::DateColumn);
    QVERIFY(frame->model()->data(date, Qt::DecorationRole).isNull());
    QVERIFY(frame->model()->data(date, Qt::ToolTipRole).isNull());
    // A window of a month knows the best of the whole log: March's best Hill time is record 2,
    // and Lake's record 5 (9:05:00) is not its route's best.
    PerformancesFrame* march = open(kMarch1998);
    QCOMPARE(starred(march), (Records{2}));
}

void TestPerformancesStar::starFollowsAChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<Performance>("performance");
    QTest::addColumn<Records>("starredAfter");

    QTest::newRow("a faster save takes it") << QStringLiteral("save") << qint64(-1)
                                            << performanceOn(Date{1, 5, 1998}, kHill, ElapsedTime{0, 40, 0}) << Records{8, 6, 0};
    QTest::newRow("a tie shares it") << QStringLiteral("save") << qint64(-1)
                                     << performanceOn(Date{1, 5, 1998}, kHill, ElapsedTime{0, 45, 10}) << Records{8, 2, 6, 0};
    QTest::newRow("a slower save leaves it") << QStringLiteral("save") << qint64(-1)
                                             << performanceOn(Date{1, 5, 1998}, kHill, ElapsedTime{0, 50, 0}) << Records{2, 6, 0};
    QTest::newRow("an untimed save leaves it") << QStringLiteral("save") << qint64(-1)
                                               << performanceOn(Date{1, 5, 1998}, kHill, ElapsedTime{0, 0, 0}) << Records{2, 6, 0};
    QTest::newRow("an edit makes another the best") << QStringLiteral("save") << qint64(1)
                                                    << performanceOn(Date{15, 3, 1998}, kHill, ElapsedTime{0, 41, 0}) << Records{1, 6, 0};
    QTest::newRow("an edited best slows down") << QStringLiteral("save") << qint64(2)
                                               << performanceOn(Date{20, 3, 1998}, kHill, ElapsedTime{0, 59, 0}) << Records{1, 6, 0};
    QTest::newRow("a best moved to another route") << QStringLiteral("save") << qint64(2)
                                                   << performanceOn(Date{20, 3, 1998}, kRiver, ElapsedTime{0, 45, 10}) << Records{1, 6, 0};
    QTest::newRow("a deleted best passes it on") << QStringLiteral("delete") << qint64(2) << Performance{} << Records{1, 6, 0};
    QTest::newRow("a deleted other leaves it") << QStringLiteral("delete") << qint64(1) << Performance{} << Records{2, 6, 0};
}

void TestPerformancesStar::starFollowsAChange()
{
    QFETCH(QString, change);
    QFETCH(qint64, index);
    QFETCH(Performance, performance);
    QFETCH(Records, starredAfter);

    PerformancesFrame* frame = open(kAllYears);
    if (change == QLatin1String("save"))
        m_store->savePerformance(performance, index);
    else
        m_store->deletePerformance(static_cast<std::uint32_t>(index));
    QCOMPARE(starred(frame), starredAfter);
}

void TestPerformancesStar::starComesBackWithAnUndo()
{
    PerformancesFrame* frame = open(kAllYears);
    m_store->deletePerformance(2);
    QCOMPARE(starred(frame), (Records{1, 6, 0}));
    QVERIFY(m_store->history().undo());
    QCOMPARE(starred(frame), (Records{2, 6, 0}));
    QVERIFY(m_store->history().redo());
    QCOMPARE(starred(frame), (Records{1, 6, 0}));

    // An undone save of a new best gives the star back to the best before it.
    m_store->savePerformance(performanceOn(Date{1, 5, 1998}, kRiver, ElapsedTime{0, 20, 0}), -1);
    QCOMPARE(starred(frame), (Records{8, 1, 0}));
    QVERIFY(m_store->history().undo());
    QCOMPARE(starred(frame), (Records{1, 6, 0}));
}

void TestPerformancesStar::theTimeTextAndItsSortStayAsTheyWere()
{
    PerformancesFrame* frame = open(kAllYears);
    QCOMPARE(cell(frame, 6, PerformancesModel::TimeColumn), QStringLiteral("0:25:30"));
    frame->model()->sortBy(PerformancesModel::Order::Time);
    QCOMPARE(listed(frame), (Records{6, 2, 1, 0, 7, 5, 4}));
}

void TestPerformancesStar::aMovedBestRepaintsTheTimeColumn()
{
    PerformancesFrame* frame = open(kAllYears);
    QSignalSpy changed(frame->model(), &QAbstractItemModel::dataChanged);
    m_store->deletePerformance(2);
    // The row that now holds Hill's best is told to show again, though nothing of it changed.
    const int row = *frame->model()->findRecord(1);
    bool covered = false;
    for (const QList<QVariant>& signal : changed) {
        const auto topLeft = signal.at(0).value<QModelIndex>();
        const auto bottomRight = signal.at(1).value<QModelIndex>();
        covered = covered
            || (topLeft.row() <= row && row <= bottomRight.row() && topLeft.column() <= PerformancesModel::TimeColumn
                && PerformancesModel::TimeColumn <= bottomRight.column());
    }
    QVERIFY(covered);
}

void TestPerformancesStar::theTipShowsANameAsTypedAndUntimedRowsHaveNoStar()
{
    PerformancesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Route route;
    route.number = 4;
    route.name = QStringLiteral("<b>Dam</b> & back");
    model.noteRoute(route);
    model.setRouteBest([](std::uint32_t) { return true; });
    model.addRow(PerformanceRow::from(performanceOn(Date{1, 1, 2020}, 4, ElapsedTime{0, 30, 0}), 0, DistanceUnit::Kilometres));
    model.addRow(PerformanceRow::from(performanceOn(Date{2, 1, 2020}, 4, ElapsedTime{}), 1, DistanceUnit::Kilometres));
    // Newest first: the untimed row 1, then row 0.
    const QModelIndex untimed = model.index(0, PerformancesModel::TimeColumn);
    const QModelIndex timed = model.index(1, PerformancesModel::TimeColumn);
    QVERIFY(model.data(untimed, Qt::DecorationRole).isNull());
    QVERIFY(!model.data(timed, Qt::DecorationRole).value<QIcon>().isNull());
    // Rich text in a tool tip would show "Dam" in bold; the name shows as it was typed.
    QCOMPARE(model.data(timed, Qt::ToolTipRole).toString(),
             QStringLiteral("<p style='white-space:pre'>Best time on &lt;b&gt;Dam&lt;/b&gt; &amp; back</p>"));
}

QTEST_MAIN(TestPerformancesStar)
#include "tst_performancesstar.moc"
