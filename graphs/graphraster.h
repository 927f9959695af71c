#pragma once

#include "data/graphseries.h"
#include "graphs/graphgeometry.h"

#include <QImage>
#include <QPoint>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>

/**
 * The squares of a graph's points drawn once into an image, for one layout of the plot: a million
 * points cost one pass over them, wherever the image is drawn afterwards. It is made on any thread
 * from nothing but the points and the geometry, and never changes once made.
 */
class GraphRaster final {
public:
    /** Asked now and then during the drawing: true gives it up. */
    using GiveUp = std::function<bool()>;

    /** The squares of `points` where `geometry` puts them; none when `giveUp` said so. */
    static std::optional<GraphRaster> draw(std::shared_ptr<const GraphSeries> points, const GraphGeometry& geometry,
                                           const GiveUp& giveUp = {});

    /** Whether this is a drawing of `points`. */
    bool isOf(const GraphSeries* points) const { return m_points.get() == points; }
    /** Whether this is the drawing of `points` laid out exactly by `geometry`. */
    bool fits(const GraphSeries* points, const GraphGeometry& geometry) const { return isOf(points) && m_geometry == geometry; }
    /**
     * How the image goes to where `geometry` puts the same points: every square's centre lands
     * on its point's place there, the squares stretched or shrunk as the plot was.
     */
    QTransform transformTo(const GraphGeometry& geometry) const;

    const QImage& image() const { return m_image; }
    /** Where the image's top left corner goes in the plot it was drawn for. */
    QPoint topLeft() const { return m_topLeft; }
    const GraphGeometry& geometry() const { return m_geometry; }

private:
    GraphRaster(std::shared_ptr<const GraphSeries> points, const GraphGeometry& geometry, QImage image, QPoint topLeft);

    /** Kept so that the points are not replaced by others at the same address while this lives. */
    std::shared_ptr<const GraphSeries> m_points;
    GraphGeometry m_geometry;
    QImage m_image;
    QPoint m_topLeft;
};
