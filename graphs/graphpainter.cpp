/*
 * Paints a graph from a scene that was fully worked out beforehand, measuring little more than
 * text. Captions and legend appear even without points; the rest needs some. The order is also the
 * stacking: grid and axes lie lowest, squares cover them, and the trend line runs on top. Squares
 * are either filled in directly or copied from a ready image, depending on how many are in view.
 */
#include "graphs/graphpainter.h"

#include "graphs/graphraster.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kLegendSwatch = 10;
const QColor kGridColour(225, 225, 225);

} // namespace

// Painter and scene are held by reference, and m_geometry refers into the scene, so both must
// outlive this object.
GraphPainter::GraphPainter(QPainter& painter, const GraphScene& scene)
    : m_painter(painter), m_scene(scene), m_geometry(scene.geometry)
{
}

void GraphPainter::paint()
{
    // Text, ticks and axis lines all rely on this pen, so a step that changes it has to put it
    // back.
    m_painter.setPen(m_scene.textColour);
    drawCaptions();
    drawLegend();
    if (m_scene.points.empty())
        return;
    drawValueAxis();
    drawLabels();
    drawSquares();
    drawTrend();
}

void GraphPainter::drawCaptions()
{
    const QFontMetrics& metrics = m_scene.metrics;
    const int line = metrics.height();
    const QRectF horizontal(0, m_scene.size.height() - line - 6, m_scene.size.width(), line);
    m_painter.drawText(horizontal, Qt::AlignHCenter | Qt::AlignVCenter, m_scene.horizontalCaption);

    m_painter.save();
    m_painter.translate(4, m_geometry.plot().center().y());
    // After the turn, x runs up the window and y to the right. A box as long as the window is
    // high, centred on 0, therefore centres the caption on the plot's middle, from 4 to 4 + line
    // pixels off the left edge.
    m_painter.rotate(-90);
    m_painter.drawText(QRectF(-m_scene.size.height() / 2.0, 0, m_scene.size.height(), line), Qt::AlignCenter, m_scene.verticalCaption);
    m_painter.restore();
}

void GraphPainter::drawLegend()
{
    const QFontMetrics& metrics = m_scene.metrics;
    const int line = metrics.height();
    double x = m_geometry.plot().left();
    // Text is placed by its baseline, hence the ascent further down; swatch and trend sample are
    // centred on this height instead.
    const double middle = 6 + line / 2.0;
    m_painter.fillRect(QRectF(x, middle - kLegendSwatch / 2.0, kLegendSwatch, kLegendSwatch), QColor::fromRgba(kSquareRgb));
    x += kLegendSwatch + 6;
    m_painter.drawText(QPointF(x, 6 + metrics.ascent()), m_scene.pointSetCaption);
    x += metrics.horizontalAdvance(m_scene.pointSetCaption) + 24;
    if (!m_scene.trend)
        return;
    m_painter.save();
    m_painter.setPen(QPen(QColor::fromRgba(kTrendRgb), 2));
    m_painter.drawLine(QPointF(x, middle), QPointF(x + 20, middle));
    m_painter.restore();
    m_painter.drawText(QPointF(x + 26, 6 + metrics.ascent()), m_scene.trendCaption);
}

void GraphPainter::drawValueAxis()
{
    const QRectF plot = m_geometry.plot();
    const QFontMetrics& metrics = m_scene.metrics;
    const QPen textPen = m_painter.pen();
    for (const double tick : m_scene.ticks) {
        // Half a pixel past a whole number is the middle of a pixel row, so a thin line fills one
        // row instead of straddling two.
        const double y = std::round(m_geometry.yAt(tick)) + 0.5;
        m_painter.setPen(kGridColour);
        m_painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        m_painter.setPen(textPen);
        m_painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
        const QString text = GraphValues::text(m_scene.format, tick);
        // The text ends 7 pixels left of the plot, clear of the 4-pixel tick mark.
        const QRectF box(0, y - metrics.height() / 2.0, plot.left() - 7, metrics.height());
        m_painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
    }
    m_painter.drawLine(plot.bottomLeft(), plot.topLeft());
    m_painter.drawLine(plot.bottomLeft(), plot.bottomRight());
}

void GraphPainter::drawLabels()
{
    const double bottom = m_geometry.plot().bottom();
    for (const GraphLabel& label : m_scene.labels) {
        const double x = std::round(m_geometry.xAt(label.index)) + 0.5;
        m_painter.drawLine(QPointF(x, bottom), QPointF(x, bottom + 3));
        m_painter.drawText(label.rect, Qt::AlignCenter, label.text);
    }
}

QRect GraphPainter::squaresArea(const GraphGeometry& geometry)
{
    // One pixel more than half a square, so a square centred on the plot's edge fits whole.
    const int reach = kSquareHalf + 1;
    return geometry.plot().toAlignedRect().adjusted(-reach, -reach, reach, reach);
}

bool GraphPainter::wantsImage(const GraphGeometry& geometry)
{
    const auto [begin, end] = geometry.visibleRange();
    // Exactly 4096 points in view are still drawn one by one; 4097 call for the image.
    return end - begin > kMostSquaresOneByOne;
}

void GraphPainter::drawSquares()
{
    if (wantsImage(m_geometry))
        drawSquaresImage();
    else
        drawSquaresOneByOne();
}

void GraphPainter::drawSquaresOneByOne()
{
    // The same cells as the image would mark: a square of side 2 * half + 1 around the cell of
    // each centre, within the area around the plot.
    const QRect area = squaresArea(m_geometry);
    // A half of 3 gives 7 pixels: the centre and 3 on either side.
    const int side = 2 * kSquareHalf + 1;
    const QColor blue = QColor::fromRgba(kSquareRgb);
    m_painter.save();
    m_painter.setClipRect(area);
    const auto [begin, end] = m_geometry.visibleRange();
    for (std::size_t i = begin; i < end; ++i) {
        const QPoint centre(static_cast<int>(std::lround(m_geometry.xAt(i))), static_cast<int>(std::lround(m_geometry.yAt(m_scene.points.value(i)))));
        if (area.contains(centre))
            m_painter.fillRect(QRect(centre.x() - kSquareHalf, centre.y() - kSquareHalf, side, side), blue);
    }
    m_painter.restore();
}

void GraphPainter::drawSquaresImage()
{
    const GraphRaster* squares = m_scene.squares;
    // Until a first image exists the frame simply has no squares; axes, labels and trend still
    // show.
    if (!squares)
        return;
    // Only the layout is compared here. That the image shows the scene's points is up to whoever
    // supplies it.
    if (squares->geometry() == m_geometry) {
        m_painter.drawImage(squares->topLeft(), squares->image());
        return;
    }
    // An image of another layout (a resize, a zoom) stands in, stretched to this one, until the
    // image of this layout is drawn.
    m_painter.save();
    // The clip is set before the transform, so it stays in this layout's pixels and is not
    // stretched along with the image.
    m_painter.setClipRect(squaresArea(m_geometry));
    m_painter.setTransform(squares->transformTo(m_geometry), true);
    m_painter.drawImage(squares->topLeft(), squares->image());
    m_painter.restore();
}

void GraphPainter::drawTrend()
{
    if (!m_scene.trend)
        return;
    // Indexed by point, so it must hold one value for each point of the series.
    const std::vector<float>& trend = *m_scene.trend;
    const auto [begin, end] = m_geometry.visibleRange();
    if (end <= begin)
        return;
    // No more than about two vertices per pixel column: more could not be seen.
    const std::size_t shown = end - begin;
    const auto columns = static_cast<std::size_t>(std::max(1.0, m_geometry.plot().width()));
    // With 100000 points over 500 columns the stride is 100000 / 1000 = 100, which leaves 1000
    // vertices. Fewer points than two per column divide to 0, which becomes 1.
    const std::size_t stride = std::max<std::size_t>(1, shown / (2 * columns));
    QPolygonF line;
    for (std::size_t i = begin; i < end; i += stride)
        line << QPointF(m_geometry.xAt(i), m_geometry.yAt(trend[i]));
    // The line must reach the last visible point. For points 0 to 9 and a stride of 4 the loop
    // stops at 8, and 9 is added here.
    if ((end - 1 - begin) % stride != 0)
        line << QPointF(m_geometry.xAt(end - 1), m_geometry.yAt(trend[end - 1]));
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(QPen(QColor::fromRgba(kTrendRgb), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_painter.setClipRect(m_geometry.plot().adjusted(-1, -1, 1, 1));
    m_painter.drawPolyline(line);
    m_painter.restore();
}
