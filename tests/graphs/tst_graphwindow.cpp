// The graph window on real widgets, offscreen, with points made to order: where squares land for
// one point, equal values and many points at any size; labels that never overlap; the hit test;
// a double-click that opens the performance, every time; zoom, pan and Home; tooltips; the
// running average; Save image; and a rendered image read pixel by pixel.

#include "graphs/graphpainter.h"
#include "graphs/graphplot.h"
#include "graphs/graphwindow.h"
#include "graphs/performancegraph.h"
#include "graphtestkit.h"
#include "recordingopener.h"
#include "windowtestkit.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace GraphTestKit;

namespace {

// Builds a graph window from made-up points, drives it with mouse, wheel and key events or direct
// calls, and checks what its GraphPlot reports or paints. pointsOf() turns a Shape into points,
// show() puts them into a new GraphWindow, and showWindow() sizes and exposes the window held by
// m_graph and hands back its plot. Two tests put a PerformanceGraph there instead, so that
// m_opener records what a double-click asks for. init() and cleanup() run around each test and
// each data row, so a plot reference holds until the next show() or cleanup().
enum class Shape { OnePoint, EqualValues, ManyPoints, Rising, NoPoints };

std::vector<GraphPoint> pointsOf(Shape shape)
{
    switch (shape) {
    case Shape::OnePoint:
        return makePoints(1, [](std::size_t) { return 72; });
    case Shape::EqualValues:
        return makePoints(40, [](std::size_t) { return 72; });
    case Shape::ManyPoints:
        // 7919 leaves 19 when divided by 50, and 19 shares no factor with 50, so the values run
        // through all of 60 to 109 before they repeat: 60, 79, 98, 67 and so on. Neighbours differ
        // in height without any random input.
        return makePoints(5000, [](std::size_t i) { return 60 + (i * 7919) % 50; });
    case Shape::Rising:
        // Gives 10, 20 and so on up to 120, each higher than the one before, so that order and
        // height can be checked point by point.
        return makePoints(12, [](std::size_t i) { return 10 * (i + 1); });
    case Shape::NoPoints:
        break;
    }
    return {};
}

} // namespace

// Lets Shape travel through the data tables of QTest, which keep their cells as QVariant. The
// macro specialises a Qt template, so it has to stand at global scope, after the unnamed namespace
// has closed.
Q_DECLARE_METATYPE(Shape)

class TestGraphWindow final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_directory = std::make_unique<ScratchDirectory>();
        // QTest runs all tests on one object, so requests recorded by an earlier test would still
        // be here and upset the counts.
        m_opener.requests.clear();
    }

    void cleanup()
    {
        // The window goes before the directory it may have written to, and before the next test
        // builds its own.
        m_graph.reset();
        m_directory.reset();
    }

    void squaresStayInsideThePlot_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QSize>("size");
        // Each size is combined with each shape, giving nine rows; the size is part of the row
        // name because QTest tells rows apart by name.
        for (const QSize size : {QSize(720, 440), QSize(260, 170), QSize(1600, 1000)}) {
            const QString at = QStringLiteral(" at %1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable("one point" + at)) << Shape::OnePoint << size;
            QTest::newRow(qPrintable("equal values" + at)) << Shape::EqualValues << size;
            QTest::newRow(qPrintable("many points" + at)) << Shape::ManyPoints << size;
        }
    }

    void squaresStayInsideThePlot()
    {
        QFETCH(Shape, shape);
        QFETCH(QSize, size);
        GraphPlot& plot = show(pointsOf(shape), size);
        // The plot area shrunk by half a square on every side. A centre inside it means that the
        // whole square is inside the plot, so a single containment check per point is enough.
        const QRectF inner = plot.plotRect().adjusted(GraphPainter::kSquareHalf, GraphPainter::kSquareHalf, -GraphPainter::kSquareHalf,
                                                      -GraphPainter::kSquareHalf);
        for (std::size_t i = 0; i < plot.points().size(); ++i)
            QVERIFY2(inner.contains(centreOf(plot, i)), qPrintable(QStringLiteral("point %1").arg(i)));
        // The plot itself stays inside the widget, with room for the axis texts.
        QVERIFY(QRectF(plot.rect()).contains(plot.plotRect()));
        // Space must remain to the left of the plot, and more than one line of text below it. In
        // widget coordinates y grows downwards, so bottom() has to be the smaller number.
        QVERIFY(plot.plotRect().left() > 0 && plot.plotRect().bottom() < plot.height() - plot.fontMetrics().height());
    }

    void onePointSitsMidway()
    {
        GraphPlot& plot = show(pointsOf(Shape::OnePoint), QSize(720, 440));
        const QPoint centre = centreOf(plot, 0);
        // One point has neither a span of positions nor a range of values to scale by, so it is
        // expected in the middle both ways. The tolerance of one pixel covers the rounding of the
        // centre to whole pixels.
        QVERIFY(std::abs(centre.x() - plot.plotRect().center().x()) <= 1);
        QVERIFY(std::abs(centre.y() - plot.plotRect().center().y()) <= 1);
    }

    void pointsKeepTheirOrderAndHeights()
    {
        GraphPlot& plot = show(pointsOf(Shape::Rising), QSize(720, 440));
        for (std::size_t i = 1; i < plot.points().size(); ++i) {
            QVERIFY(centreOf(plot, i).x() > centreOf(plot, i - 1).x());
            // A larger value is drawn higher up, which is a smaller y.
            QVERIFY(centreOf(plot, i).y() < centreOf(plot, i - 1).y());
        }
    }

    void labelsNeverOverlap_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        QTest::newRow("a few points on a wide graph") << 5 << 900;
        QTest::newRow("a year of workouts") << 365 << 720;
        QTest::newRow("twenty years") << 7300 << 720;
        QTest::newRow("a narrow graph") << 200 << 260;
    }

    void labelsNeverOverlap()
    {
        QFETCH(int, count);
        QFETCH(int, width);
        std::vector<GraphPoint> points;
        // The days run from 01 to 28 and start again, always with two digits, so the texts have
        // equal length. From the 29th point on they repeat, which is why the checks below tell
        // labels apart by index and not by text.
        for (int i = 0; i < count; ++i)
            points.push_back(GraphPoint{.label = QStringLiteral("Mar %1 98").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), .value = 70, .recordIndex = {}});
        GraphPlot& plot = show(std::move(points), QSize(width, 400));
        const std::vector<GraphLabel> labels = plot.placedLabels();
        QVERIFY(!labels.empty());
        // Where there is plenty of room no label may be dropped; with more points the plot is free
        // to leave some out, but not all of them.
        if (count <= 5)
            QCOMPARE(int(labels.size()), count);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            QVERIFY(QRectF(plot.rect()).contains(labels[i].rect));
            if (i > 0) {
                QVERIFY(labels[i].index > labels[i - 1].index);
                // Comparing neighbours is enough: if each label starts to the right of the end of
                // the one before, no two labels further apart can meet either. The comparison is
                // strict, so labels that merely touch fail too.
                QVERIFY2(labels[i].rect.left() > labels[i - 1].rect.right(), qPrintable(QString::number(i)));
            }
        }
    }

    void hitTestFindsTheNearestSquareOnly()
    {
        GraphPlot& plot = show(pointsOf(Shape::Rising), QSize(720, 440));
        for (std::size_t i = 0; i < plot.points().size(); ++i) {
            QCOMPARE(plot.pointAt(centreOf(plot, i)), std::optional<std::size_t>(i));
            // A square is 7 pixels wide, so 3 right and 3 up of the centre is its corner pixel,
            // which must still count as a hit.
            QCOMPARE(plot.pointAt(centreOf(plot, i) + QPoint(3, -3)), std::optional<std::size_t>(i));
        }
        // Points 3 and 4 are the nearest ones here, yet neither is under the pointer. Being
        // nearest must not be enough for a hit.
        const QPoint between = (centreOf(plot, 3) + centreOf(plot, 4)) / 2;
        QCOMPARE(plot.pointAt(between), std::nullopt);
        QCOMPARE(plot.pointAt(centreOf(plot, 3) + QPoint(0, 30)), std::nullopt);
        QCOMPARE(plot.pointAt(QPoint(2, 2)), std::nullopt);
    }

    void doubleClickOpensThePerformanceEveryTime()
    {
        auto* graph = new PerformanceGraph(m_opener);
        // m_graph takes ownership; the plain pointer stays for statusStrip(), which is reached
        // through the derived type.
        m_graph.reset(graph);
        m_graph->setPoints(pointsOf(Shape::Rising));
        GraphPlot& plot = showWindow(QSize(720, 440));
        QCOMPARE(graph->statusStrip()->text(), QStringLiteral("Double-click on blue square to see the performance"));
        QVERIFY(graph->statusStrip()->isReadOnly());

        QTest::mouseDClick(&plot, Qt::LeftButton, Qt::NoModifier, centreOf(plot, 4));
        // The same square again: the second double-click has to produce a request of its own, not
        // be swallowed because the performance was already asked for.
        QTest::mouseDClick(&plot, Qt::LeftButton, Qt::NoModifier, centreOf(plot, 4));
        QTest::mouseDClick(&plot, Qt::LeftButton, Qt::NoModifier, centreOf(plot, 7));
        // This one lands between two squares and must add nothing, so four double-clicks leave
        // three requests.
        QTest::mouseDClick(&plot, Qt::LeftButton, Qt::NoModifier, (centreOf(plot, 7) + centreOf(plot, 8)) / 2);
        QCOMPARE(m_opener.requests.size(), std::size_t(3));
        for (const WindowRequest& request : m_opener.requests) {
            QCOMPARE(request.kind, WindowRequest::Kind::PerformanceDialog);
            QCOMPARE(request.owner, m_graph.get());
        }
        // The request carries the record's index and not the point's position: point 4 belongs to
        // record 104 and point 7 to record 107. Mixing up the two would open the wrong
        // performance.
        QCOMPARE(m_opener.requests[0].performanceIndex, 104);
        QCOMPARE(m_opener.requests[1].performanceIndex, 104);
        QCOMPARE(m_opener.requests[2].performanceIndex, 107);
    }

    void pointsWithoutARecordOpenNothing()
    {
        m_graph = std::make_unique<PerformanceGraph>(m_opener);
        // The square can be hit as usual, but with no recordIndex there is nothing to ask the
        // opener for.
        m_graph->setPoints({GraphPoint{.label = QStringLiteral("1998"), .value = 120, .recordIndex = std::nullopt}});
        GraphPlot& plot = showWindow(QSize(720, 440));
        QTest::mouseDClick(&plot, Qt::LeftButton, Qt::NoModifier, centreOf(plot, 0));
        QVERIFY(m_opener.requests.empty());
    }

    void aPlainGraphShowsPointsWithLabelsOfTheirOwn()
    {
        // As a summary shows its rows: a distance per year, no record behind any of them.
        GraphPlot& plot = show({GraphPoint{.label = QStringLiteral("1997"), .value = 812.5F, .recordIndex = std::nullopt},
                                GraphPoint{.label = QStringLiteral("1998"), .value = 1040, .recordIndex = std::nullopt},
                                GraphPoint{.label = QStringLiteral("1999"), .value = 990, .recordIndex = std::nullopt}},
                               QSize(720, 440));
        QStringList labels;
        for (const GraphLabel& label : plot.placedLabels())
            labels << label.text;
        QCOMPARE(labels, (QStringList{"1997", "1998", "1999"}));
        // 812.5 is exact as a float, so the text shows one decimal and no rounding noise.
        QCOMPARE(plot.toolTipText(0), QStringLiteral("1997: 812.5"));
        // A plain GraphWindow is given no opener, so the signal itself is watched. It carries the
        // position of the point, here 1, whether or not a record stands behind it.
        QSignalSpy clicked(&plot, &GraphPlot::pointDoubleClicked);
        QTest::mouseDClick(&plot, Qt::LeftButton, Qt::NoModifier, centreOf(plot, 1));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked[0][0].value<std::size_t>(), std::size_t(1));
    }

    void wheelZoomsAroundThePointerAndHomeShowsAll()
    {
        GraphPlot& plot = show(pointsOf(Shape::ManyPoints), QSize(720, 440));
        const double x = plot.plotRect().left() + plot.plotRect().width() * 0.3;
        // The position among the points that lies under the pointer before zooming. It must lie at
        // the same x afterwards, and taking it off centre, at 30 percent, tells this apart from
        // zooming around the middle.
        const double under = plot.geometryNow().positionAt(x);
        // An angle delta of 120 is one notch of a usual mouse wheel.
        wheel(plot, QPointF(x, plot.plotRect().center().y()), 120);
        wheel(plot, QPointF(x, plot.plotRect().center().y()), 120);
        // Two notches must bring 5000 points below 3500, which is a factor of less than about 0.84
        // for each notch if both scale alike.
        QVERIFY(plot.view().span < 5000 * 0.7);
        QVERIFY(std::abs(plot.geometryNow().positionAt(x) - under) < 1e-6);

        // Twenty notches outwards in one event, far more than the two taken inwards. The view must
        // stop at exactly all the points, starting at 0, and not run past them.
        wheel(plot, QPointF(x, plot.plotRect().center().y()), -120 * 20);
        QCOMPARE(plot.view().span, 5000.0);
        QCOMPARE(plot.view().first, 0.0);

        // Far more notches than needed: at 0.84 each, about 45 would bring 5000 down to 2. The
        // rest show that the span stays at its lower limit of 2.
        for (int i = 0; i < 60; ++i)
            wheel(plot, QPointF(x, plot.plotRect().center().y()), 120);
        QCOMPARE(plot.view().span, 2.0);
        QTest::keyClick(&plot, Qt::Key_Home);
        QCOMPARE(plot.view().span, 5000.0);
    }

    void dragPansWithinThePoints()
    {
        GraphPlot& plot = show(pointsOf(Shape::ManyPoints), QSize(720, 440));
        // Scales the span to a tenth, about 500 points around the middle. Without this there would
        // be nothing to pan, since a view of all the points is already at both ends.
        plot.zoomAt(plot.plotRect().center().x(), 0.1);
        const double first = plot.view().first;
        const QPoint from = plot.plotRect().center().toPoint();
        QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, from);
        // Built by hand so that the event says what a drag says: no button of its own for the
        // move, but the left one among those held down.
        QMouseEvent move(QEvent::MouseMove, from + QPoint(100, 0), plot.mapToGlobal(from + QPoint(100, 0)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&plot, &move);
        QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, from + QPoint(100, 0));
        // Panning leaves the scale alone, so it may be read after the drag. Dragging 100 pixels to
        // the right brings earlier points into view, hence first falls by 100 divided by the
        // pixels per point.
        const double perPoint = plot.geometryNow().pixelsPerPoint();
        QVERIFY(std::abs(plot.view().first - (first - 100 / perPoint)) < 1e-6);

        // Far beyond either end: the view must stop with its edge on the first point, then on the
        // last, and keep its span.
        plot.panBy(1e9);
        QCOMPARE(plot.view().first, 0.0);
        plot.panBy(-1e9);
        QCOMPARE(plot.view().first + plot.view().span, 5000.0);
    }

    void zoomedInShowsOnlyTheStretchAndHitsItsPoints()
    {
        GraphPlot& plot = show(pointsOf(Shape::ManyPoints), QSize(720, 440));
        plot.zoomAt(plot.plotRect().center().x(), 0.002);
        const auto [begin, end] = plot.geometryNow().visibleRange();
        // 5000 * 0.002 leaves a span of 10; the limit of 12 allows for one more point at each
        // edge. The range is half open, so end itself is not part of it.
        QVERIFY(end - begin <= 12);
        for (std::size_t i = begin; i < end; ++i)
            QCOMPARE(plot.pointAt(centreOf(plot, i)), std::optional<std::size_t>(i));
        // A point beyond the right edge still has a computed centre, but nothing is drawn there,
        // so that place must not hit it.
        QCOMPARE(plot.pointAt(centreOf(plot, end + 5)), std::nullopt);
    }

    void toolTipTellsLabelAndValue()
    {
        GraphPlot& plot = show({GraphPoint{.label = QStringLiteral("Mar 05 98"), .value = 72, .recordIndex = 0}}, QSize(720, 440));
        QCOMPARE(plot.toolTipText(0), QStringLiteral("Mar 05 98: 72"));
        plot.setValueFormat(GraphValueFormat::ElapsedTime);
        // Under this format the value is a number of seconds: 2710 is 45 * 60 + 10, shown as
        // 0:45:10.
        plot.setPoints(GraphSeries({GraphPoint{.label = QStringLiteral("Mar 05 98"), .value = 2710, .recordIndex = 0}}));
        QCOMPARE(plot.toolTipText(0), QStringLiteral("Mar 05 98: 0:45:10"));
    }

    void renderedImageHasBlueSquaresWherePointsAre_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::newRow("rising") << Shape::Rising;
        QTest::newRow("equal values") << Shape::EqualValues;
        QTest::newRow("many points") << Shape::ManyPoints;
    }

    void renderedImageHasBlueSquaresWherePointsAre()
    {
        QFETCH(Shape, shape);
        GraphPlot& plot = show(pointsOf(shape), QSize(720, 440));
        const QImage image = rendered(plot);
        for (std::size_t i = 0; i < plot.points().size(); ++i) {
            const QPoint centre = centreOf(plot, i);
            // The centre and two opposite places 2 pixels out, all within the 3 pixels that a
            // square reaches to each side. This checks that a square is filled and lies where the
            // hit test expects it.
            for (const QPoint offset : {QPoint(0, 0), QPoint(-2, -2), QPoint(2, 2)})
                QVERIFY2(isSquareBlue(image.pixel(centre + offset)), qPrintable(QStringLiteral("point %1").arg(i)));
        }
        QVERIFY(!isSquareBlue(image.pixel(2, image.height() / 2)));
        // The exact count is asked of the rising points alone: their squares stand apart, so none
        // hides pixels of another and the sum is 588 + 100 = 688.
        if (shape == Shape::Rising) {
            QVERIFY(!isSquareBlue(image.pixel((centreOf(plot, 3) + centreOf(plot, 4)) / 2)));
            // Twelve squares of 7 by 7 and the legend's swatch of 10 by 10.
            QCOMPARE(countPixels(image, qRgb(0, 0, 255)), 12 * 49 + 100);
        }
    }

    void aGraphWithoutPointsShowsItsCaptionsOnly()
    {
        GraphPlot& plot = show({}, QSize(720, 440));
        QCOMPARE(plot.pointAt(plot.plotRect().center()), std::nullopt);
        QVERIFY(plot.placedLabels().empty());
        const QImage image = rendered(plot);
        QCOMPARE(countPixels(image, qRgb(0, 0, 255)), 100); // the legend's swatch alone
        QCOMPARE(plot.pointSetCaption(), QStringLiteral("Performances"));
        // Nothing is checked after these two events; the test asks only that zooming and Home get
        // through with no points to work on.
        wheel(plot, plot.plotRect().center(), 120);
        QTest::keyClick(&plot, Qt::Key_Home);
    }

    void runningAverageIsDrawnAndCanBeTurnedOff()
    {
        GraphPlot& plot = show(pointsOf(Shape::Rising), QSize(720, 440));
        QVERIFY(!plot.trendAction()->isVisible());
        // One value for each point. At 65 the line lies halfway between 10 and 120, so it is level
        // and well inside the plot.
        std::vector<float> trend(plot.points().size(), 65.0F);
        plot.setTrendLine(trend, QStringLiteral("Average of last 5"));
        QVERIFY(plot.trendAction()->isVisible());
        QVERIFY(plot.isTrendShown());
        const int shown = countPixels(rendered(plot), 0xe07000);
        QVERIFY2(shown > 300, qPrintable(QString::number(shown)));
        plot.trendAction()->trigger();
        QVERIFY(!plot.isTrendShown());
        // No pixel of the colour may remain anywhere in the widget, so whatever else is painted in
        // it has to go along with the line.
        QCOMPARE(countPixels(rendered(plot), 0xe07000), 0);
        plot.trendAction()->trigger();
        QVERIFY(plot.isTrendShown());
    }

    void saveImageWritesAPng()
    {
        GraphPlot& plot = show(pointsOf(Shape::Rising), QSize(720, 440));
        const QString chosen = m_directory->path(QStringLiteral("times"));
        // Stands in for the file dialog, which would wait for a user. The name is given without an
        // extension, and the image is then looked for under the name with .png added.
        plot.setImageFileChooser([&](QWidget*) { return chosen; });
        QVERIFY(plot.contextMenu()->actions().contains(plot.saveImageAction()));
        plot.saveImageAction()->trigger();
        const QImage saved(chosen + QStringLiteral(".png"), "PNG");
        QCOMPARE(saved.size(), plot.size());
        // The image has the size of the plot, so a place in the widget is the same place in the
        // file.
        QVERIFY(isSquareBlue(saved.pixel(centreOf(plot, 5))));
    }

    void saveImageGivenUpOrFailingWritesNothing()
    {
        GraphPlot& plot = show(pointsOf(Shape::Rising), QSize(720, 440));
        plot.setImageFileChooser([](QWidget*) { return QString(); });
        QVERIFY(!plot.saveImage());

        // The directory in this path is not created, so writing the file has to fail.
        const QString unwritable = m_directory->path(QStringLiteral("no such directory/graph.png"));
        plot.setImageFileChooser([&](QWidget*) { return unwritable; });
        // Has to exist before saveImage() runs, as it gathers the box that appears during the
        // call.
        MessageBoxCloser closer;
        QVERIFY(!plot.saveImage());
        QCOMPARE(closer.boxes().size(), std::size_t(1));
        QCOMPARE(closer.boxes()[0].title, QStringLiteral("Whoa!"));
        QVERIFY(closer.boxes()[0].text.contains(QStringLiteral("graph.png")));
        QVERIFY(!QFile::exists(unwritable));
    }

private:
    // Replaces the window of an earlier call, whose plot reference is dead from then on. Captions
    // and points are set before the window is shown, so the first layout already has them.
    GraphPlot& show(std::vector<GraphPoint> points, QSize size)
    {
        m_graph = std::make_unique<GraphWindow>();
        m_graph->setCaptions(QStringLiteral("Performances"), QStringLiteral("Date"), QStringLiteral("Weight"));
        m_graph->setPoints(std::move(points));
        return showWindow(size);
    }

    GraphPlot& showWindow(QSize size)
    {
        // m_graph owns the window. If closing deleted it as well, the unique_ptr would delete it a
        // second time.
        m_graph->setAttribute(Qt::WA_DeleteOnClose, false);
        m_graph->resize(size);
        m_graph->show();
        // QVERIFY leaves its function with a bare return, which a function returning a reference
        // cannot contain, so it sits in a lambda. A failure is recorded, but the plot is still
        // returned and the test goes on.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(m_graph.get())); }();
        return *m_graph->plot();
    }

    static void wheel(GraphPlot& plot, QPointF at, int delta)
    {
        // The pixel delta is left empty and the turn given as an angle, as a mouse wheel reports
        // it.
        QWheelEvent event(at, plot.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&plot, &event);
    }

    std::unique_ptr<ScratchDirectory> m_directory;
    // Held by the base class, so that it can be a plain GraphWindow or a PerformanceGraph.
    std::unique_ptr<GraphWindow> m_graph;
    RecordingOpener m_opener;
};

QTEST_MAIN(TestGraphWindow)
#include "tst_graphwindow.moc"
