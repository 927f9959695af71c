#pragma once

#include "graphs/graphgeometry.h"

class GraphPlot;
class QPainter;

/** Draws one frame of a graph plot: axes, squares, trend line, labels and captions. */
class GraphPainter final {
public:
    GraphPainter(QPainter& painter, const GraphPlot& plot);

    void paint();

    /** The blue of the squares. */
    static constexpr unsigned kSquareRgb = 0xff0000ffU;
    static constexpr unsigned kTrendRgb = 0xffe07000U;

private:
    void drawCaptions();
    void drawLegend();
    void drawValueAxis();
    void drawLabels();
    void drawSquares();
    void drawTrend();

    QPainter& m_painter;
    const GraphPlot& m_plot;
    GraphGeometry m_geometry;
};
