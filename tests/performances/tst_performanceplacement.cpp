// Where the route form opens beside the performance form, on real widgets offscreen: at its own
// place when that covers nothing of the form, otherwise wholly beside the form, always on the
// screen.

#include "performances/performancedialog.h"
#include "performancestestkit.h"
#include "routes/routedialog.h"

#include <QScreen>
#include <QtTest>

using namespace PerformancesTestKit;

Q_DECLARE_METATYPE(std::optional<QPoint>)

class TestPerformancePlacement final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }

    void cleanup()
    {
        deletePerformanceForms();
        tearDown();
    }

    void routeFormNeverCoversTheForm_data()
    {
        // The offscreen screen is 800 pixels wide: a form and its route form fit side by side only
        // near either edge.
        QTest::addColumn<QPoint>("form");
        QTest::addColumn<std::optional<QPoint>>("routeForm");
        QTest::newRow("the openers' place: the route form at its own") << QPoint(150, 250) << std::optional<QPoint>(QPoint(200, 0));
        QTest::newRow("lower: the route form follows it") << QPoint(150, 300) << std::optional<QPoint>(QPoint(200, 50));
        QTest::newRow("too high for it, room on the right") << QPoint(20, 150) << std::optional<QPoint>();
        QTest::newRow("too high for it, room on the left") << QPoint(340, 150) << std::optional<QPoint>();
    }

    void routeFormNeverCoversTheForm()
    {
        QFETCH(QPoint, form);
        QFETCH(std::optional<QPoint>, routeForm);
        auto* dialog = new PerformanceDialog(*m_store, -1, std::nullopt, nullptr);
        dialog->move(form);
        dialog->show();
        RouteDialog* companion = dialog->routeDialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(QTest::qWaitForWindowExposed(companion));

        QCOMPARE(dialog->pos(), form);
        if (routeForm)
            QCOMPARE(companion->pos(), *routeForm);
        const QRect available = dialog->screen()->availableGeometry();
        QVERIFY(!companion->frameGeometry().intersects(dialog->frameGeometry()));
        QVERIFY(available.contains(companion->frameGeometry()));
        QVERIFY(available.contains(dialog->frameGeometry()));
    }
};

QTEST_MAIN(TestPerformancePlacement)
#include "tst_performanceplacement.moc"
