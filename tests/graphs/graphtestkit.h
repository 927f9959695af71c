#pragma once

// What the graph window tests share: points made to order, where a point's square is drawn, and
// reading the pixels of a rendered graph.

#include "data/graphpoint.h"
#include "graphs/graphplot.h"

#include <QImage>
#include <QPoint>
#include <QTest>
#include <QWidget>

#include <vector>

namespace GraphTestKit {

/** `count` points valued by `value(i)`, labelled "P<i>", each standing for record 100 + i. */
template <typename Value>
std::vector<GraphPoint> makePoints(std::size_t count, Value value)
{
    std::vector<GraphPoint> points;
    for (std::size_t i = 0; i < count; ++i)
        points.push_back(GraphPoint{.label = QStringLiteral("P%1").arg(i), .value = float(value(i)), .recordIndex = std::uint32_t(100 + i)});
    return points;
}

/** The pixel at the centre of point `index`'s square, in the plot's coordinates. */
inline QPoint centreOf(const GraphPlot& plot, std::size_t index)
{
    const GraphGeometry geometry = plot.geometryNow();
    return QPointF(geometry.xAt(index), geometry.yAt(plot.points().value(index))).toPoint();
}

inline bool isSquareBlue(QRgb pixel)
{
    return qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 255;
}

/**
 * What the plot shows, as an image of its own size, once the image of its squares is drawn for
 * its present layout (a paint asks for it when they are too many to draw one by one).
 */
inline QImage rendered(GraphPlot& plot)
{
    plot.grab();
    if (!QTest::qWaitFor([&plot] { return plot.isSquaresImageCurrent(); }))
        qWarning("The image of the squares did not come");
    return plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline int countPixels(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (row[x] & 0xffffffU) == (colour & 0xffffffU);
    }
    return count;
}

} // namespace GraphTestKit
