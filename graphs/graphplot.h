#pragma once

#include "data/graphseries.h"
#include "graphs/graphgeometry.h"
#include "graphs/graphscene.h"
#include "graphs/graphvalueformat.h"
#include "graphs/valueaxis.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GraphRaster;
class GraphRasterizer;
class QAction;
class QImage;
class QMenu;

/**
 * The drawing of a graph: its points as blue squares in order along the horizontal axis, a value
 * axis with round ticks, the point labels thinned so that none overlap and the three captions.
 * The wheel zooms the horizontal axis around the pointer, dragging pans, Home shows every point;
 * hovering a square tells its label and value, and a double-click on one reports it. Many
 * squares are drawn into an image on a worker thread; until the image of the plot's present
 * layout comes, the image of the one before stands in, stretched to fit. The hit tests ask the
 * points, never the image.
 */
class GraphPlot final : public QWidget {
    Q_OBJECT

public:
    /** Asks where to write an image; an empty path means the user gave up. */
    using ImageFileChooser = std::function<QString(QWidget* parent)>;

    /** How near the pointer must be to a square's centre to hit it, in pixels either way. */
    static constexpr double kHitRadius = 6.0;

    explicit GraphPlot(QWidget* parent = nullptr);
    ~GraphPlot() override;

    void setCaptions(const QString& pointSet, const QString& horizontal, const QString& vertical);
    QString pointSetCaption() const { return m_pointSetCaption; }
    QString horizontalCaption() const { return m_horizontalCaption; }
    QString verticalCaption() const { return m_verticalCaption; }

    void setValueFormat(GraphValueFormat format);
    GraphValueFormat valueFormat() const { return m_format; }

    /** The points in the order they are laid out; shows all of them. */
    void setPoints(GraphSeries points);
    const GraphSeries& points() const { return *m_points; }

    /** A line through `values`, one per point, named `caption` in the legend; the menu can hide it. */
    void setTrendLine(std::vector<float> values, const QString& caption);
    const std::vector<float>& trendLine() const { return m_trend; }
    QString trendCaption() const { return m_trendCaption; }
    bool isTrendShown() const;

    GraphView view() const { return m_view; }
    void showAll();
    /** Scales the shown span by `factor` (below 1 zooms in), keeping the position under `x` in place. */
    void zoomAt(double x, double factor);
    /** Moves the points `pixels` to the right, as a drag does, bringing earlier ones into view. */
    void panBy(double pixels);

    QRectF plotRect() const;
    ValueAxis axis() const;
    GraphGeometry geometryNow() const;
    /** The point whose square is nearest to `position`, within the hit radius; none between squares. */
    std::optional<std::size_t> pointAt(const QPointF& position) const;
    /** "Mar 05 98: 72", as a square's tooltip says it. */
    QString toolTipText(std::size_t index) const;

    /** Where each drawn label goes: the labels that fit, left to right, none overlapping. */
    std::vector<GraphLabel> placedLabels() const;

    QAction* trendAction() const { return m_trendAction; }
    QAction* saveImageAction() const { return m_saveImageAction; }
    QMenu* contextMenu() const { return m_menu; }

    void setImageFileChooser(ImageFileChooser chooser);
    /** Asks for a file and writes what is shown there as a PNG; false when nothing was written. */
    bool saveImage();
    /** The graph as it is laid out now, its squares drawn on the spot, whatever image is shown meanwhile. */
    QImage renderImage() const;
    /** Whether the image of the squares shown is drawn for the present layout (or none is needed). */
    bool isSquaresImageCurrent() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void pointDoubleClicked(std::size_t index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createActions();
    /** What the next paint draws, as it stands now, with `squares` for many squares. */
    GraphScene scene(const GraphRaster* squares) const;
    /** Asks the worker for the squares of the present layout unless they are there or asked for. */
    void askForSquaresImage(const GraphGeometry& geometry);
    void takeSquaresImage(const std::shared_ptr<const GraphRaster>& raster);
    void setView(GraphView view);
    double longestLabelWidth() const;
    int wantedTicks() const;
    void showToolTip(const QPoint& position, const QPoint& globalPosition);

    /** Shared with the worker that draws the squares; replaced whole, never changed. */
    std::shared_ptr<const GraphSeries> m_points;
    std::vector<float> m_trend;
    QString m_trendCaption;
    QString m_pointSetCaption;
    QString m_horizontalCaption;
    QString m_verticalCaption;
    GraphValueFormat m_format = GraphValueFormat::Number;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    std::size_t m_longestLabel = 0;

    GraphView m_view;
    std::optional<double> m_dragOriginX;
    GraphView m_dragStartView;
    bool m_dragMoved = false;

    QMenu* m_menu = nullptr;
    QAction* m_trendAction = nullptr;
    QAction* m_saveImageAction = nullptr;
    ImageFileChooser m_chooseImageFile;

    /** Made when squares are first too many to draw one by one. */
    std::unique_ptr<GraphRasterizer> m_rasterizer;
    /** The newest image of the squares, of this layout or of one before. */
    std::shared_ptr<const GraphRaster> m_squares;
    /** The layout last asked of the worker, with the points it was asked for. */
    std::optional<GraphGeometry> m_askedGeometry;
    const GraphSeries* m_askedPoints = nullptr;
};
