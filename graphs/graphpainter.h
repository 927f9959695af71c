#pragma once

#include "graphs/graphscene.h"

class QPainter;

/** Draws one frame of a graph plot: axes, squares, trend line, labels and captions. */
class GraphPainter final {
public:
    GraphPainter(QPainter& painter, const GraphScene& scene);

    void paint();

    /** Half the side of a square, in pixels. */
    static constexpr int kSquareHalf = 3;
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
    const GraphScene& m_scene;
    const GraphGeometry& m_geometry;
};
