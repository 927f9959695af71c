// Where windows open: a companion beside its window without covering it, and a window that
// cascades off the open windows of its kind, wholly on the screen.

#include "platform/widgets/windowplacement.h"

#include <QScreen>
#include <QtTest>

#include <memory>
#include <vector>

// Checks window placement at two levels. companionPlace and cascadePlace take plain rectangles and
// points, so they run from data tables with made-up screens and their results do not depend on the
// machine. The remaining tests call cascade on real widgets, which must find the windows of a kind
// that are open at that moment; their places are offset by the corner of the real screen's
// available area. shownAt keeps its widgets in m_windows until cleanup destroys them, so one
// test's windows do not count in the next. The declaration here lets a std::vector<QPoint> be a
// column of a data table.
Q_DECLARE_METATYPE(std::vector<QPoint>)

namespace {

/** Two kinds of window, and a kind built on the first, as the graphs are built on one graph window. */
class FirstKind : public QWidget {
    Q_OBJECT
};

// Has a meta-object of its own that inherits FirstKind's, so it can be recognised as one of that
// kind through FirstKind::staticMetaObject.
class BuiltOnFirst final : public FirstKind {
    Q_OBJECT
};

class SecondKind final : public QWidget {
    Q_OBJECT
};

// Expected places are multiples of the class's own step, so they follow a change of it. Some rows
// also need it to be more than 10 pixels: 290 + 300 leaves 10 free on a screen 600 high.
constexpr int kStep = WindowPlacement::kCascadeStep;
const QRect kDesktop(0, 0, 1920, 1080);

} // namespace

class TestWindowPlacement final : public QObject {
    Q_OBJECT

private:
    std::vector<std::unique_ptr<QWidget>> m_windows;

    // Gives back a window already open at the place. m_windows owns it, so the pointer holds only
    // until cleanup.
    template <typename Window>
    QWidget* shownAt(QPoint place)
    {
        m_windows.push_back(std::make_unique<Window>());
        QWidget* window = m_windows.back().get();
        window->resize(300, 200);
        window->move(place);
        window->show();
        return window;
    }

private slots:
    // Qt Test calls this after each test function and after each data row, also when one fails.
    void cleanup() { m_windows.clear(); }

    // Together the rows fix the order of choice: the place asked for, then above, right and left
    // of the main window, with a gap of 4 pixels.
    void companionPlace_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("preferred");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("room at the place asked for") << kDesktop << QRect(150, 250, 700, 400) << QSize(400, 240) << QPoint(200, 0)
                                                     << QPoint(200, 0);
        // At y 0 a height of 300 reaches past the main window's top at 250. The main window ends
        // at 150 + 700 = 850, and the gap makes it 854.
        QTest::newRow("too tall for it, no room above: on the right") << kDesktop << QRect(150, 250, 700, 400) << QSize(400, 300)
                                                                      << QPoint(200, 0) << QPoint(854, 0);
        // On the right it would start at 1604 and end at 2004, past 1920. On the left it starts at
        // 900 - 4 - 400 = 496.
        QTest::newRow("no room on the right: on the left") << kDesktop << QRect(900, 250, 700, 400) << QSize(400, 300)
                                                           << QPoint(950, 0) << QPoint(496, 0);
        // 400 - 4 - 300 = 96. The right side is free here too, so this row shows that above comes
        // first.
        QTest::newRow("room above") << kDesktop << QRect(150, 400, 700, 400) << QSize(400, 300) << QPoint(200, 150)
                                    << QPoint(200, 96);
        QTest::newRow("asked for off the screen: kept on it") << kDesktop << QRect(1000, 600, 400, 300) << QSize(400, 300)
                                                               << QPoint(-100, -50) << QPoint(0, 0);
        // 800 by 600: every place overlaps; on the right, clamped to the screen, overlaps least.
        QTest::newRow("no room anywhere: the least overlap") << QRect(0, 0, 800, 600) << QRect(150, 250, 451, 248)
                                                             << QSize(314, 271) << QPoint(200, 0) << QPoint(486, 0);
    }

    void companionPlace()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, main);
        QFETCH(QSize, size);
        QFETCH(QPoint, preferred);
        QFETCH(QPoint, placed);
        const QPoint at = WindowPlacement::companionPlace(main, size, preferred, available);
        QCOMPARE(at, placed);
        // Holds also where no place is free: in that row 486 + 314 = 800, exactly the screen's
        // width.
        QVERIFY(available.contains(QRect(at, size)));
    }

    void cascadePlace_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<std::vector<QPoint>>("taken");
        QTest::addColumn<QPoint>("placed");
        const QPoint start(150, 250);
        QTest::newRow("nothing open") << kDesktop << QSize(500, 400) << start << std::vector<QPoint>{} << start;
        QTest::newRow("one at the place") << kDesktop << QSize(500, 400) << start << std::vector<QPoint>{start}
                                          << start + QPoint(kStep, kStep);
        // With the further window listed first, a single pass over the list would meet the start
        // last and stop at one step, on a place that is taken.
        QTest::newRow("two in a cascade, listed either way") << kDesktop << QSize(500, 400) << start
                                                             << std::vector<QPoint>{start + QPoint(kStep, kStep), start}
                                                             << start + QPoint(2 * kStep, 2 * kStep);
        // The next place is counted from the start, not from the window that stands slightly off
        // it.
        QTest::newRow("one a few pixels off counts") << kDesktop << QSize(500, 400) << start << std::vector<QPoint>{start + QPoint(5, 3)}
                                                     << start + QPoint(kStep, kStep);
        QTest::newRow("one a step away leaves the place free") << kDesktop << QSize(500, 400) << start
                                                               << std::vector<QPoint>{start + QPoint(kStep, 0)} << start;
        // The start already reaches 290 + 300 = 590 of 600, so a step down would leave the screen.
        QTest::newRow("no room below: up and to the left") << QRect(0, 0, 800, 600) << QSize(400, 300) << QPoint(150, 290)
                                                           << std::vector<QPoint>{QPoint(150, 290)} << QPoint(150 - kStep, 290 - kStep);
        QTest::newRow("up and to the left past a second one") << QRect(0, 0, 800, 600) << QSize(400, 300) << QPoint(150, 290)
                                                              << std::vector<QPoint>{QPoint(150, 290), QPoint(150 - kStep, 290 - kStep)}
                                                              << QPoint(150 - 2 * kStep, 290 - 2 * kStep);
        // 5 pixels are free above and 5 below, less than a step. The new start is at the top edge,
        // one step in from the left.
        QTest::newRow("no room either way: back to the top") << QRect(0, 0, 800, 600) << QSize(400, 590) << QPoint(150, 5)
                                                             << std::vector<QPoint>{QPoint(150, 5)} << QPoint(kStep, 0);
        QTest::newRow("back at the top, taken too: on down from there") << QRect(0, 0, 800, 600) << QSize(400, 300) << QPoint(10, 290)
                                                                        << std::vector<QPoint>{QPoint(10, 290), QPoint(kStep, 0)}
                                                                        << QPoint(2 * kStep, kStep);
        QTest::newRow("larger than the screen: its top left") << QRect(0, 0, 800, 600) << QSize(3000, 2000) << QPoint(0, 0)
                                                              << std::vector<QPoint>{QPoint(0, 0)} << QPoint(0, 0);
    }

    void cascadePlace()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        QFETCH(QPoint, start);
        QFETCH(std::vector<QPoint>, taken);
        QFETCH(QPoint, placed);
        const QPoint at = WindowPlacement::cascadePlace(start, size, taken, available);
        QCOMPARE(at, placed);
        // A window larger than the screen can never lie wholly on it, so the size is cut to the
        // screen's before the check.
        QVERIFY(available.contains(QRect(at, size.boundedTo(available.size()))));
    }

    void windowsOfOneKindCascade()
    {
        const QPoint place = QPoint(100, 100) + QApplication::primaryScreen()->availableGeometry().topLeft();
        shownAt<FirstKind>(place);
        QWidget* second = shownAt<FirstKind>(place);
        // Shown already: the cascade is for windows about to open.
        second->hide();
        WindowPlacement::cascade(second, FirstKind::staticMetaObject);
        QCOMPARE(second->pos(), place + QPoint(kStep, kStep));
        // Open again, it counts beside the first window, which is why the last window of this test
        // has to go two steps.
        second->show();

        // A window of another kind may open where they stand; one built on their kind may not.
        auto other = std::make_unique<SecondKind>();
        other->resize(300, 200);
        other->move(place);
        WindowPlacement::cascade(other.get(), SecondKind::staticMetaObject);
        QCOMPARE(other->pos(), place);
        auto built = std::make_unique<BuiltOnFirst>();
        built->resize(300, 200);
        built->move(place);
        WindowPlacement::cascade(built.get(), FirstKind::staticMetaObject);
        QCOMPARE(built->pos(), place + QPoint(2 * kStep, 2 * kStep));
    }

    void aWindowTheDesktopPlacesGoesAStepFromOneOfItsKind()
    {
        const QPoint place = QPoint(60, 80) + QApplication::primaryScreen()->availableGeometry().topLeft();
        auto alone = std::make_unique<FirstKind>();
        WindowPlacement::cascade(alone.get(), FirstKind::staticMetaObject);
        // With none of its kind open it is left to the desktop.
        QVERIFY(!alone->testAttribute(Qt::WA_Moved));

        shownAt<FirstKind>(place);
        // Never moved, so it brings no place of its own; the expected point comes from the open
        // window alone.
        auto next = std::make_unique<FirstKind>();
        next->resize(300, 200);
        WindowPlacement::cascade(next.get(), FirstKind::staticMetaObject);
        QCOMPARE(next->pos(), place + QPoint(kStep, kStep));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
