#pragma once

#include "data/graphseries.h"
#include "graphs/graphgeometry.h"
#include "graphs/graphvalueformat.h"

#include <QColor>
#include <QFontMetrics>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstddef>
#include <vector>

class GraphRaster;

/** A point's label under the horizontal axis: the point it names, where it is drawn and its text. */
struct GraphLabel {
    std::size_t index;
    QRectF rect;
    QString text;
};

/**
 * What one frame of a graph plot shows, laid out by the plot: the painter draws it from this alone.
 * It refers to the plot's points and trend, so it lives no longer than the paint it was made for.
 */
struct GraphScene {
    QSize size;
    QFontMetrics metrics;
    QColor textColour;
    QString pointSetCaption;
    QString horizontalCaption;
    QString verticalCaption;
    const GraphSeries& points;
    /** The trend line, one value per point; none while it is hidden or there is none. */
    const std::vector<float>* trend;
    QString trendCaption;
    GraphValueFormat format;
    GraphGeometry geometry;
    std::vector<double> ticks;
    std::vector<GraphLabel> labels;
    /** The squares drawn into an image, for this layout or another; none yet. Used when there are many. */
    const GraphRaster* squares = nullptr;
};
