#pragma once

#include "graphs/valueaxis.h"

#include <QRectF>

#include <algorithm>

#include <cstddef>
#include <utility>

/**
 * The stretch of the points a graph shows: `span` point widths starting at position `first`.
 * Point i sits at position i + 0.5, so the whole set is first 0, span = the number of points.
 */
struct GraphView {
    double first = 0.0;
    double span = 1.0;

    friend bool operator==(const GraphView&, const GraphView&) = default;
};

/** Where a graph's points land in its plot: the one mapping that drawing and hit tests share. */
class GraphGeometry final {
public:
    /** Squares stay this far inside the plot's edges. */
    static constexpr double kInset = 6.0;

    GraphGeometry(const QRectF& plot, std::size_t pointCount, const GraphView& view, const ValueAxis& axis);

    const QRectF& plot() const { return m_plot; }
    double pixelsPerPoint() const { return std::max(1.0, m_plot.width() - 2.0 * kInset) / m_view.span; }

    double xAt(std::size_t index) const;
    double yAt(double value) const;
    /** The point position under horizontal pixel `x`. */
    double positionAt(double x) const;

    /** The indexes [begin, end) of the points whose centres fall within the plot's width. */
    std::pair<std::size_t, std::size_t> visibleRange() const;
    /** The indexes [begin, end) of the points whose centres are within `radius` pixels of `x`. */
    std::pair<std::size_t, std::size_t> indexesNear(double x, double radius) const;

    /** The same plot, points, view and value range: every point lands in the same place. */
    friend bool operator==(const GraphGeometry&, const GraphGeometry&) = default;

private:
    std::pair<std::size_t, std::size_t> indexesBetween(double fromPosition, double toPosition) const;

    QRectF m_plot;
    std::size_t m_count;
    GraphView m_view;
    double m_lower;
    double m_upper;
};
