#include "graphs/graphraster.h"

#include "graphs/graphpainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/** How many points or lines are drawn between two questions whether to give up. */
constexpr std::size_t kPointsBetweenChecks = 65536;
constexpr int kLinesBetweenChecks = 64;

bool givingUp(const GraphRaster::GiveUp& giveUp)
{
    return giveUp && giveUp();
}

/**
 * Marks every cell within `half` of a marked cell along one line of `n` cells, `stride` apart;
 * `scratch` holds at least `n` cells.
 */
void spreadLine(unsigned char* first, std::ptrdiff_t stride, int n, int half, std::vector<unsigned char>& scratch)
{
    int lastMark = -1000000;
    for (int i = 0; i < n; ++i) {
        if (first[i * stride])
            lastMark = i;
        scratch[std::size_t(i)] = i - lastMark <= half;
    }
    lastMark = 1000000;
    for (int i = n - 1; i >= 0; --i) {
        if (first[i * stride])
            lastMark = i;
        if (lastMark - i <= half)
            scratch[std::size_t(i)] = 1;
    }
    for (int i = 0; i < n; ++i)
        first[i * stride] = scratch[std::size_t(i)];
}

/**
 * Marks every cell within `half` of a marked cell, one row and then one column at a time: a
 * square of side 2 * half + 1 around each centre, whatever the number of centres. False when it
 * gave up.
 */
bool growMarks(std::vector<unsigned char>& cells, int width, int height, int half, const GraphRaster::GiveUp& giveUp)
{
    std::vector<unsigned char> line(static_cast<std::size_t>(std::max(width, height)));
    for (int y = 0; y < height; ++y) {
        if (y % kLinesBetweenChecks == 0 && givingUp(giveUp))
            return false;
        spreadLine(cells.data() + std::size_t(y) * std::size_t(width), 1, width, half, line);
    }
    for (int x = 0; x < width; ++x) {
        if (x % kLinesBetweenChecks == 0 && givingUp(giveUp))
            return false;
        spreadLine(cells.data() + x, width, height, half, line);
    }
    return true;
}

/** The cell of every visible point's centre in `area` marked; false when it gave up. */
bool markCentres(const GraphSeries& points, const GraphGeometry& geometry, const QRect& area, std::vector<unsigned char>& cells,
                 const GraphRaster::GiveUp& giveUp)
{
    const int width = area.width();
    const int height = area.height();
    const auto [begin, end] = geometry.visibleRange();
    for (std::size_t i = begin; i < end; ++i) {
        if ((i - begin) % kPointsBetweenChecks == 0 && givingUp(giveUp))
            return false;
        const long x = std::lround(geometry.xAt(i)) - area.left();
        const long y = std::lround(geometry.yAt(points.value(i))) - area.top();
        if (x >= 0 && x < width && y >= 0 && y < height)
            cells[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 1;
    }
    return true;
}

} // namespace

GraphRaster::GraphRaster(std::shared_ptr<const GraphSeries> points, const GraphGeometry& geometry, QImage image, QPoint topLeft)
    : m_points(std::move(points)), m_geometry(geometry), m_image(std::move(image)), m_topLeft(topLeft)
{
}

std::optional<GraphRaster> GraphRaster::draw(std::shared_ptr<const GraphSeries> points, const GraphGeometry& geometry, const GiveUp& giveUp)
{
    // Squares are stamped into a mask of the cells around the plot and the mask becomes one
    // image, so a million points cost one pass over them, however many share a cell.
    const int half = GraphPainter::kSquareHalf;
    const QRect area = GraphPainter::squaresArea(geometry);
    const int width = std::max(0, area.width());
    const int height = std::max(0, area.height());
    std::vector<unsigned char> cells(std::size_t(width) * std::size_t(height), 0);
    if (!markCentres(*points, geometry, area, cells, giveUp) || !growMarks(cells, width, height, half, giveUp))
        return std::nullopt;

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const unsigned char* marks = cells.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = marks[x] ? GraphPainter::kSquareRgb : 0U;
    }
    return GraphRaster(std::move(points), geometry, std::move(image), area.topLeft());
}

QTransform GraphRaster::transformTo(const GraphGeometry& geometry) const
{
    // Both layouts place points linearly, across and up: two places of each fix the mapping.
    const double scaleX = (geometry.xAt(1) - geometry.xAt(0)) / (m_geometry.xAt(1) - m_geometry.xAt(0));
    const double scaleY = (geometry.yAt(1.0) - geometry.yAt(0.0)) / (m_geometry.yAt(1.0) - m_geometry.yAt(0.0));
    const double dx = geometry.xAt(0) - scaleX * m_geometry.xAt(0);
    const double dy = geometry.yAt(0.0) - scaleY * m_geometry.yAt(0.0);
    return QTransform(scaleX, 0, 0, scaleY, dx, dy);
}
