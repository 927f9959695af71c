// A graph of many points draws its squares into an image off the window's thread: a resize shows
// the image of the layout before, stretched, and then the image drawn for the new layout; the hit
// test, a zoom to a few points and Save image never wait for it.

#include "graphs/graphplot.h"
#include "graphtestkit.h"
#include "scratchdirectory.h"

#include <QSignalSpy>
#include <QtTest>

using namespace GraphTestKit;

namespace {

constexpr std::size_t kPoints = 100'000;
/** The one point far above the rest: its square stands alone at the top of the plot. */
constexpr std::size_t kLonePoint = 61'803;

GraphSeries pointsWithOneAlone()
{
    GraphSeries points;
    points.reserve(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i)
        points.addDated(Date{.day = 1, .month = 1, .year = 2000}, i == kLonePoint ? 100.0f : 10.0f, std::nullopt);
    return points;
}

/** How many blue pixels in a row the row of `at` holds around `at`; 0 when `at` itself is not blue. */
int blueRunThrough(const QImage& image, const QPoint& at)
{
    if (!isSquareBlue(image.pixel(at)))
        return 0;
    int left = at.x();
    while (left > 0 && isSquareBlue(image.pixel(left - 1, at.y())))
        --left;
    int right = at.x();
    while (right + 1 < image.width() && isSquareBlue(image.pixel(right + 1, at.y())))
        ++right;
    return right - left + 1;
}

QImage grabbedNow(GraphPlot& plot)
{
    return plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestGraphRaster final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_host;
    GraphPlot* m_plot = nullptr;

private slots:
    void init()
    {
        // A plot inside a window, so that its size changes at once when it is resized.
        m_host = std::make_unique<QWidget>();
        m_host->resize(1400, 500);
        m_plot = new GraphPlot(m_host.get());
        m_plot->setGeometry(0, 0, 600, 400);
        m_plot->setPoints(pointsWithOneAlone());
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }

    void cleanup() { m_host.reset(); }

    void aResizeShowsTheImageStretchedAndThenTheOneDrawnForIt()
    {
        QCOMPARE(blueRunThrough(rendered(*m_plot), centreOf(*m_plot, kLonePoint)), 7);

        m_plot->resize(1200, 400);
        QVERIFY(!m_plot->isSquaresImageCurrent());
        // The paint does not wait: the image of the narrower plot stands in, twice as wide, each
        // square on its point's new place.
        const int stretched = blueRunThrough(grabbedNow(*m_plot), centreOf(*m_plot, kLonePoint));
        QVERIFY2(stretched >= 12, qPrintable(QString::number(stretched)));

        // Then the worker's image of the new layout takes its place.
        QTRY_VERIFY(m_plot->isSquaresImageCurrent());
        QCOMPARE(blueRunThrough(grabbedNow(*m_plot), centreOf(*m_plot, kLonePoint)), 7);
    }

    void theHitTestAsksThePointsNotTheImage()
    {
        m_plot->resize(900, 400);
        QVERIFY(!m_plot->isSquaresImageCurrent());
        const QPoint lone = centreOf(*m_plot, kLonePoint);
        QCOMPARE(m_plot->pointAt(lone), std::optional<std::size_t>(kLonePoint));
        QCOMPARE(m_plot->toolTipText(kLonePoint), QStringLiteral("Jan 01 00: 100"));
        QSignalSpy doubleClicked(m_plot, &GraphPlot::pointDoubleClicked);
        QTest::mouseDClick(m_plot, Qt::LeftButton, {}, lone);
        QCOMPARE(doubleClicked.count(), 1);
        QCOMPARE(doubleClicked.at(0).at(0).value<std::size_t>(), kLonePoint);
    }

    void aZoomToAFewPointsDrawsThemAtOnce()
    {
        QCOMPARE(blueRunThrough(rendered(*m_plot), centreOf(*m_plot, kLonePoint)), 7);
        // A thousand points in view are drawn one by one: nothing to wait for.
        m_plot->zoomAt(centreOf(*m_plot, kLonePoint).x(), 0.01);
        QVERIFY(m_plot->view().span <= 1000.5);
        QVERIFY(m_plot->isSquaresImageCurrent());
        QCOMPARE(blueRunThrough(grabbedNow(*m_plot), centreOf(*m_plot, kLonePoint)), 7);
    }

    void saveImageDrawsTheSquaresForTheLayoutShown()
    {
        ScratchDirectory directory;
        const QString chosen = directory.path(QStringLiteral("graph"));
        m_plot->setImageFileChooser([chosen](QWidget*) { return chosen; });
        QCOMPARE(blueRunThrough(rendered(*m_plot), centreOf(*m_plot, kLonePoint)), 7);
        m_plot->resize(1200, 400);
        QVERIFY(m_plot->saveImage());
        const QImage saved = QImage(chosen + QStringLiteral(".png"), "PNG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), QSize(1200, 400));
        QCOMPARE(blueRunThrough(saved, centreOf(*m_plot, kLonePoint)), 7);
    }
};

QTEST_MAIN(TestGraphRaster)
#include "tst_graphraster.moc"
