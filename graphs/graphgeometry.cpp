/*
 * Converts between point indexes, values and pixels. Horizontal mapping, its inverse and the index
 * searches share one scale, pixelsPerPoint, so what is drawn and what is hit agree.
 */
#include "graphs/graphgeometry.h"

#include <algorithm>
#include <cmath>

GraphGeometry::GraphGeometry(const QRectF& plot, std::size_t pointCount, const GraphView& view, const ValueAxis& axis)
    : m_plot(plot), m_count(pointCount), m_view(view), m_lower(axis.lower()), m_upper(axis.upper())
{
    // pixelsPerPoint divides by the span, so it must be above zero.
    if (m_view.span <= 0.0)
        m_view.span = 1.0;
}

// With the plot's left at 0, a width of 112 and a view of 10 points from 0, a point takes 10
// pixels and point 0 lands at 6 + 5 = 11.
double GraphGeometry::xAt(std::size_t index) const
{
    return m_plot.left() + kInset + (double(index) + 0.5 - m_view.first) * pixelsPerPoint();
}

// The upper bound lies at the top; equal bounds count as a range of 1.
double GraphGeometry::yAt(double value) const
{
    const double top = m_plot.top() + kInset;
    const double height = std::max(1.0, m_plot.height() - 2.0 * kInset);
    const double range = m_upper > m_lower ? m_upper - m_lower : 1.0;
    return top + (m_upper - value) / range * height;
}

double GraphGeometry::positionAt(double x) const
{
    return m_view.first + (x - m_plot.left() - kInset) / pixelsPerPoint();
}

std::pair<std::size_t, std::size_t> GraphGeometry::visibleRange() const
{
    return indexesBetween(m_view.first, m_view.first + m_view.span);
}

std::pair<std::size_t, std::size_t> GraphGeometry::indexesNear(double x, double radius) const
{
    const double position = positionAt(x);
    const double reach = radius / pixelsPerPoint();
    return indexesBetween(position - reach, position + reach);
}

std::pair<std::size_t, std::size_t> GraphGeometry::indexesBetween(double fromPosition, double toPosition) const
{
    // Point i is at position i + 0.5: those from ceil(from - 0.5) to floor(to - 0.5).
    const double first = std::max(0.0, std::ceil(fromPosition - 0.5));
    // Kept in double: without points this is -1, where an unsigned index would wrap.
    const double last = std::min(double(m_count) - 1.0, std::floor(toPosition - 0.5));
    if (m_count == 0 || last < first)
        return {0, 0};
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(last) + 1};
}
