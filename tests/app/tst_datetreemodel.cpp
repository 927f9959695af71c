// The date tree's model and nodes: structure, sorted insertion, lookup, labels and the node's
// performances window.

#include "app/datetreemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// Builds small trees from a few dates and reads them back in two ways: by rows and labels, as a
// view would, and by looking nodes up by date. A tree is first built whole from an index of
// months, after which single dates may add a year or month to it. Qt's model tester watches the
// model while it changes in the tests of structure and insertion. The last tests tie a node to a
// widget and follow that widget being closed or deleted.
Q_DECLARE_METATYPE(Date)

namespace {

// The callers pass dates out of order, so the sorting seen in the tree is not owed to the test
// data.
YearMonthIndex indexOf(std::initializer_list<Date> dates)
{
    YearMonthIndex index;
    for (const Date& date : dates)
        index.add(date);
    return index;
}

// The labels of one level in row order, so a comparison also checks the sorting. An invalid parent
// stands for the top level, which holds just "All years" once the tree is built.
QStringList labels(const DateTreeModel& model, const QModelIndex& parent = {})
{
    QStringList result;
    for (int row = 0; row < model.rowCount(parent); ++row)
        result << model.index(row, 0, parent).data().toString();
    return result;
}

} // namespace

class TestDateTreeModel final : public QObject {
    Q_OBJECT

private slots:
    void emptyModelHasNoRows()
    {
        DateTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        // Before build() there is no root to hang a year on, and the call must not create one.
        model.ensureNodes(Date{1, 1, 2000});
        QCOMPARE(model.rowCount(), 0);
    }

    void buildsSortedLevels()
    {
        DateTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.build(indexOf({Date{1, 11, 2004}, Date{1, 2, 1999}, Date{1, 4, 2004}, Date{1, 14, 1999}}));
        QCOMPARE(labels(model), QStringList{QStringLiteral("All years")});
        const QModelIndex root = model.index(0, 0);
        QCOMPARE(labels(model, root), (QStringList{"1999", "2004"}));
        // No record with month 14 is read, and none is added: it gets no node.
        QCOMPARE(labels(model, model.index(0, 0, root)), (QStringList{"February"}));
        QCOMPARE(labels(model, model.index(1, 0, root)), (QStringList{"April", "November"}));
        // Row 1 under the root is 2004 and row 1 under that is November, whose parent must lead
        // back to 2004.
        QCOMPARE(model.parent(model.index(1, 0, model.index(1, 0, root))), model.index(1, 0, root));
        QCOMPARE(model.flags(root), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }

    // Each row adds one date to a tree of 2000 (May, September) and 2010 (March), landing before,
    // between or after the siblings of its level. A new year such as 2005 arrives with its month
    // June; the known month must change nothing.
    void ensureNodesInsertsInPlace_data()
    {
        QTest::addColumn<Date>("date");
        QTest::addColumn<QStringList>("years");
        QTest::addColumn<QStringList>("monthsOfItsYear");
        QTest::newRow("first year") << Date{3, 6, 1990} << QStringList{"1990", "2000", "2010"} << QStringList{"June"};
        QTest::newRow("between years") << Date{3, 6, 2005} << QStringList{"2000", "2005", "2010"} << QStringList{"June"};
        QTest::newRow("last year") << Date{3, 6, 2020} << QStringList{"2000", "2010", "2020"} << QStringList{"June"};
        QTest::newRow("first month") << Date{3, 1, 2000} << QStringList{"2000", "2010"}
                                     << QStringList{"January", "May", "September"};
        QTest::newRow("middle month") << Date{3, 7, 2000} << QStringList{"2000", "2010"}
                                      << QStringList{"May", "July", "September"};
        QTest::newRow("last month") << Date{3, 12, 2000} << QStringList{"2000", "2010"}
                                    << QStringList{"May", "September", "December"};
        QTest::newRow("known month") << Date{3, 9, 2000} << QStringList{"2000", "2010"} << QStringList{"May", "September"};
    }

    void ensureNodesInsertsInPlace()
    {
        QFETCH(Date, date);
        QFETCH(QStringList, years);
        QFETCH(QStringList, monthsOfItsYear);
        DateTreeModel model;
        model.build(indexOf({Date{1, 9, 2000}, Date{1, 5, 2000}, Date{1, 3, 2010}}));
        // Attached after build(), so it checks the row insertions that ensureNodes() announces.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        model.ensureNodes(date);

        // A reset would make attached views drop their expanded branches and selection.
        QCOMPARE(resets.count(), 0);
        const QModelIndex root = model.index(0, 0);
        QCOMPARE(labels(model, root), years);
        const QModelIndex year = model.indexOf(model.findNode(DateKeys::yearKey(date.year)));
        QCOMPARE(labels(model, year), monthsOfItsYear);
        const TreeObject* month = model.findNode(date);
        QVERIFY(month);
        QCOMPARE(month->key(), DateKeys::monthKey(date.year, date.month));
        // Node to index and back must give the same object, not merely an equal one.
        QCOMPARE(model.node(model.indexOf(month)), month);
    }

    // A zero month and year mean the root, a zero month alone means the year, and the day is not
    // looked at, so even 31 September finds its month. A missing month gives null rather than its
    // year.
    void findNodeIgnoresTheDay()
    {
        DateTreeModel model;
        model.build(indexOf({Date{1, 9, 2000}}));
        QCOMPARE(model.findNode(Date{5, 0, 0}), model.root());
        QCOMPARE(model.findNode(Date{31, 9, 2000})->label(), QStringLiteral("September"));
        QCOMPARE(model.findNode(Date{0, 0, 2000})->label(), QStringLiteral("2000"));
        QVERIFY(!model.findNode(Date{0, 10, 2000}));
        QVERIFY(!model.findNode(Date{0, 0, 2001}));
    }

    void destroyingANodeClosesItsWindow()
    {
        DateTreeModel model;
        model.build(indexOf({Date{1, 9, 2000}}));
        // Lives on the stack, so clearing the tree may close this window but must not delete it.
        QWidget window;
        window.show();
        model.findNode(Date{0, 9, 2000})->setPerformancesWindow(&window);
        int visited = 0;
        model.forEachNodeWithWindow([&](TreeObject& node) {
            ++visited;
            // A failure here returns from the lambda alone; the count below proves that the lambda
            // ran, and for one node only.
            QCOMPARE(node.performancesWindow(), &window);
        });
        QCOMPARE(visited, 1);
        model.clear();
        QVERIFY(!window.isVisible());
        QCOMPARE(model.rowCount(), 0);
    }

    // Open is not the same as visible: a window counts from the moment it is set, before it is
    // shown, until it is closed.
    void windowNotShownYetCountsAsOpen()
    {
        TreeObject node(DateKeys::kAllYears, nullptr);
        QVERIFY(!node.hasOpenWindow());
        auto* window = new QWidget;
        node.setPerformancesWindow(window);
        QVERIFY(node.hasOpenWindow());
        window->show();
        QVERIFY(node.hasOpenWindow());
        window->close();
        QVERIFY(!node.hasOpenWindow());
        // The node is not told of the deletion by the test, and must give null afterwards instead
        // of a dangling pointer.
        delete window;
        QVERIFY(!node.performancesWindow());
    }
};

QTEST_MAIN(TestDateTreeModel)
#include "tst_datetreemodel.moc"
