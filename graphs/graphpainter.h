#pragma once

#include "graphs/graphscene.h"

class QPainter;

/**
 * Draws one frame of a graph plot: axes, squares, trend line, labels and captions. A few squares
 * are drawn one by one; more come from the scene's image of them, drawn before, off the window's
 * thread.
 */
class GraphPainter final {
public:
    GraphPainter(QPainter& painter, const GraphScene& scene);

    void paint();

    /** Half the side of a square, in pixels. */
    static constexpr int kSquareHalf = 3;
    /** The blue of the squares. */
    static constexpr unsigned kSquareRgb = 0xff0000ffU;
    static constexpr unsigned kTrendRgb = 0xffe07000U;
    /** Up to this many squares in view are drawn one by one, at once; more come from an image. */
    static constexpr std::size_t kMostSquaresOneByOne = 4096;

    /** Where squares may show: the plot and room for half a square around it. */
    static QRect squaresArea(const GraphGeometry& geometry);
    /** Whether the squares `geometry` shows are too many to draw one by one. */
    static bool wantsImage(const GraphGeometry& geometry);

private:
    void drawCaptions();
    void drawLegend();
    void drawValueAxis();
    void drawLabels();
    void drawSquares();
    void drawSquaresOneByOne();
    void drawSquaresImage();
    void drawTrend();

    QPainter& m_painter;
    const GraphScene& m_scene;
    const GraphGeometry& m_geometry;
};
