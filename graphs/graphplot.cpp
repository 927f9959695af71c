/*
 * Shows a series in a plot that can be zoomed, dragged, described by tool tips and saved as an
 * image. Where points land, which one is under the mouse and which labels fit all follow from a
 * geometry worked out afresh from size, font, view and axis. Wheel, keys and dragging end in
 * setView, which clamps the view and schedules a repaint. With many squares in view, painting asks
 * a rasterizer for an image, makes do with the one it has, and repaints when the new one arrives.
 * A trend line is checked against the current points, so set the points first.
 */
#include "graphs/graphplot.h"

#include "graphs/graphdescription.h"
#include "graphs/graphpainter.h"
#include "graphs/graphraster.h"
#include "graphs/graphrasterizer.h"
#include "platform/widgets/messages.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

/** Fewer points than this are never spread wider than the whole set. */
constexpr double kSmallestSpan = 2.0;
// One step in shows 0.8 of the former span; one step out divides by it, which gives 1.25 times the
// span.
constexpr double kWheelZoomPerStep = 0.8;
constexpr double kKeyPanShare = 0.1;
// Pixels the mouse must travel before a press counts as a drag, so that a slightly shaky click
// leaves the view alone.
constexpr int kDragThreshold = 3;

QString askForImageFile(QWidget* parent)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save image"), QDir::home().filePath(QStringLiteral("graph.png")),
                                        QStringLiteral("PNG images (*.png)"));
}

} // namespace

// The series starts out empty rather than null, so the plot can be painted and described before
// setPoints is called.
GraphPlot::GraphPlot(QWidget* parent)
    : QWidget(parent), m_points(std::make_shared<const GraphSeries>()), m_chooseImageFile(askForImageFile)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    createActions();
}

GraphPlot::~GraphPlot() = default;

void GraphPlot::createActions()
{
    m_menu = new QMenu(this);
    QAction* showAll = m_menu->addAction(QStringLiteral("Show &all"), this, &GraphPlot::showAll);
    showAll->setObjectName(QStringLiteral("showAll"));
    showAll->setShortcut(Qt::Key_Home);
    showAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The widget needs the action too, or Home would not work while the menu is closed.
    addAction(showAll);

    m_trendAction = m_menu->addAction(QString());
    m_trendAction->setObjectName(QStringLiteral("showTrend"));
    m_trendAction->setCheckable(true);
    m_trendAction->setChecked(true);
    // Hidden until setTrendLine brings a line, and checked already so that the line then shows at
    // once.
    m_trendAction->setVisible(false);
    // Painting reads the check mark through isTrendShown, so a toggle needs no more than a
    // repaint.
    connect(m_trendAction, &QAction::toggled, this, qOverload<>(&QWidget::update));

    m_menu->addSeparator();
    m_saveImageAction = m_menu->addAction(QStringLiteral("&Save image..."), this, &GraphPlot::saveImage);
    m_saveImageAction->setObjectName(QStringLiteral("saveImage"));
}

void GraphPlot::setCaptions(const QString& pointSet, const QString& horizontal, const QString& vertical)
{
    m_pointSetCaption = pointSet;
    m_horizontalCaption = horizontal;
    m_verticalCaption = vertical;
    setAccessibleName(vertical + QStringLiteral(" by ") + horizontal.toLower());
    update();
}

void GraphPlot::setValueFormat(GraphValueFormat format)
{
    m_format = format;
    // The description quotes values in this format, so it is rebuilt here as well as in setPoints.
    setAccessibleDescription(GraphDescription::of(points(), m_format));
    update();
}

void GraphPlot::setPoints(GraphSeries series)
{
    m_points = std::make_shared<const GraphSeries>(std::move(series));
    // The painter compares only layouts, so an image of the former points would be shown as if it
    // were theirs. The note of the last request goes too, so that the new points get a request of
    // their own.
    m_squares.reset();
    m_askedGeometry.reset();
    m_askedPoints = nullptr;
    m_minimum = m_maximum = 0.0;
    m_longestLabel = 0;
    for (std::size_t i = 0; i < points().size(); ++i) {
        const double value = points().value(i);
        // The first value replaces the zeros instead of being compared with them: values from 61
        // to 74 give that range, not 0 to 74. An empty series keeps 0 and 0.
        m_minimum = i == 0 ? value : std::min(m_minimum, value);
        m_maximum = i == 0 ? value : std::max(m_maximum, value);
        // Length in characters stands in for width, so that only one label has to be measured
        // later. Of equally long labels the first is kept.
        if (points().labelLength(i) > points().labelLength(m_longestLabel))
            m_longestLabel = i;
    }
    // The painter indexes the trend by point, so one of another length must not survive.
    if (m_trend.size() != points().size())
        m_trend.clear();
    setAccessibleDescription(GraphDescription::of(points(), m_format));
    // Comes last because it takes the span from the new number of points.
    showAll();
}

void GraphPlot::setTrendLine(std::vector<float> values, const QString& caption)
{
    // A line that does not have one value per point is dropped, which also hides its menu entry.
    m_trend = values.size() == points().size() ? std::move(values) : std::vector<float>{};
    m_trendCaption = caption;
    m_trendAction->setText(QStringLiteral("Show &trend: ") + caption.toLower());
    m_trendAction->setVisible(!m_trend.empty());
    update();
}

bool GraphPlot::isTrendShown() const
{
    return !m_trend.empty() && m_trendAction->isChecked();
}

void GraphPlot::showAll()
{
    setView(GraphView{.first = 0.0, .span = std::max(1.0, double(points().size()))});
}

void GraphPlot::setView(GraphView view)
{
    const double count = std::max(1.0, double(points().size()));
    // The span is settled first because the limit of the start depends on it: of 10 points, a span
    // of 4 lets the view start at 6 at most. Taking the smaller of count and kSmallestSpan keeps
    // the lower bound from exceeding the upper when there is a single point.
    view.span = std::clamp(view.span, std::min(count, kSmallestSpan), count);
    view.first = std::clamp(view.first, 0.0, count - view.span);
    m_view = view;
    update();
}

// Keeps the position under `x` in place while the span changes. With a view of 100 points from 0,
// the mouse at position 25 and a factor of 0.8, the new span is 80 and the new start 25 - 25 * 80
// / 100 = 5, so 25 is still a quarter of the way across.
void GraphPlot::zoomAt(double x, double factor)
{
    const GraphGeometry geometry = geometryNow();
    const double anchor = geometry.positionAt(x);
    const double span = m_view.span * factor;
    setView(GraphView{.first = anchor - (anchor - m_view.first) * span / m_view.span, .span = span});
}

// Positive pixels move the points to the right, which brings earlier ones into view.
void GraphPlot::panBy(double pixels)
{
    setView(GraphView{.first = m_view.first - pixels / geometryNow().pixelsPerPoint(), .span = m_view.span});
}

QRectF GraphPlot::plotRect() const
{
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const double top = line + 14;
    const double bottom = 2 * (line + 6) + 4;
    double left = line + 10;
    // The left margin grows with the widest tick text, which the painter right-aligns in that
    // space.
    if (!points().empty()) {
        double widest = 0;
        for (const double tick : axis().ticks())
            widest = std::max<double>(widest, metrics.horizontalAdvance(GraphValues::text(m_format, tick)));
        left += widest + 10;
    }
    const double right = 24;
    return QRectF(left, top, std::max(1.0, width() - left - right), std::max(1.0, height() - top - bottom));
}

// Uses the widget's height and not plotRect, which calls axis() and through it this method, so
// asking it here would recurse without end. The 3 * line + 30 is the sum of plotRect's top and
// bottom margins and must change with them. For a height of 440 and a line of 16: 362 / 42 gives 8
// ticks.
int GraphPlot::wantedTicks() const
{
    const int line = fontMetrics().height();
    const int plotHeight = height() - 3 * line - 30;
    return std::clamp(plotHeight / (2 * line + 10), 2, 10);
}

ValueAxis GraphPlot::axis() const
{
    return ValueAxis::fit(m_minimum, m_maximum, m_format, wantedTicks());
}

GraphGeometry GraphPlot::geometryNow() const
{
    return GraphGeometry(plotRect(), points().size(), m_view, axis());
}

std::optional<std::size_t> GraphPlot::pointAt(const QPointF& position) const
{
    if (points().empty())
        return std::nullopt;
    const GraphGeometry geometry = geometryNow();
    if (position.x() < geometry.plot().left() - kHitRadius || position.x() > geometry.plot().right() + kHitRadius)
        return std::nullopt;
    // Only points within horizontal reach are examined, so a hit test on a long series does not
    // walk all of it.
    const auto [begin, end] = geometry.indexesNear(position.x(), kHitRadius);
    std::optional<std::size_t> nearest;
    double nearestDistance = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double dx = std::abs(geometry.xAt(i) - position.x());
        const double dy = std::abs(geometry.yAt(points().value(i)) - position.y());
        // The hit area is a square around the mouse, while the nearest point in it is chosen by
        // squared distance. On a tie the lower index wins.
        if (dx > kHitRadius || dy > kHitRadius)
            continue;
        const double distance = dx * dx + dy * dy;
        if (!nearest || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QString GraphPlot::toolTipText(std::size_t index) const
{
    if (index >= points().size())
        return {};
    return points().label(index) + QStringLiteral(": ") + GraphValues::text(m_format, points().value(index));
}

double GraphPlot::longestLabelWidth() const
{
    if (points().empty())
        return 0;
    return fontMetrics().horizontalAdvance(points().label(m_longestLabel));
}

std::vector<GraphLabel> GraphPlot::placedLabels() const
{
    std::vector<GraphLabel> placed;
    if (points().empty())
        return placed;
    const QFontMetrics metrics = fontMetrics();
    const double gap = metrics.horizontalAdvance(QStringLiteral("  "));
    const GraphGeometry geometry = geometryNow();
    // Every stride-th point carries its label, counted from the first point, so a label stays on
    // its point while the view pans.
    const auto stride = static_cast<std::size_t>(std::max(1.0, std::ceil((longestLabelWidth() + gap) / geometry.pixelsPerPoint())));
    const auto [begin, end] = geometry.visibleRange();
    const double top = geometry.plot().bottom() + 5;
    // Far enough left that no earlier label can hold back the first one.
    double lastRight = -1e9;
    // Starts at the first multiple of the stride that is not before `begin`: for begin 7 and
    // stride 5, 11 / 5 * 5 = 10.
    for (std::size_t i = (begin + stride - 1) / stride * stride; i < end; i += stride) {
        const QString text = points().label(i);
        const double labelWidth = metrics.horizontalAdvance(text);
        const QRectF rect(geometry.xAt(i) - labelWidth / 2, top, labelWidth, metrics.height());
        // The stride rests on the label with the most characters, and another may be wider in
        // pixels, so overlap is still checked. Labels that would be cut off at the widget's sides
        // are left out as well.
        if (rect.left() < lastRight + gap / 2 || rect.left() < 0 || rect.right() > width())
            continue;
        placed.push_back(GraphLabel{.index = i, .rect = rect, .text = text});
        lastRight = rect.right();
    }
    return placed;
}

void GraphPlot::setImageFileChooser(ImageFileChooser chooser)
{
    // An empty chooser brings the standard file dialog back.
    m_chooseImageFile = chooser ? std::move(chooser) : ImageFileChooser(askForImageFile);
}

bool GraphPlot::saveImage()
{
    QString path = m_chooseImageFile(this);
    // An empty path means that no file was chosen: nothing is written and no message appears.
    if (path.isEmpty())
        return false;
    // A bare "graph" becomes "graph.png". A name with another suffix keeps it, though the content
    // is PNG all the same.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    // Written at full quality: the squares are drawn for this layout on the spot.
    if (!renderImage().save(path, "PNG")) {
        Messages::whoa(window(), QStringLiteral("The image could not be written to %1.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

QSize GraphPlot::sizeHint() const
{
    return QSize(720, 440);
}

QSize GraphPlot::minimumSizeHint() const
{
    return QSize(240, 160);
}

bool GraphPlot::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        showToolTip(help->pos(), help->globalPos());
        return true;
    }
    return QWidget::event(event);
}

void GraphPlot::showToolTip(const QPoint& position, const QPoint& globalPosition)
{
    if (const std::optional<std::size_t> index = pointAt(position))
        QToolTip::showText(globalPosition, toolTipText(*index), this);
    else
        QToolTip::hideText();
}

// The result points to m_trend and to `squares`, so it is meant for use at once, before either
// changes. `squares` may be null.
GraphScene GraphPlot::scene(const GraphRaster* squares) const
{
    const bool drawn = !points().empty();
    return GraphScene{
        .size = size(),
        .metrics = fontMetrics(),
        .textColour = palette().color(QPalette::Text),
        .pointSetCaption = m_pointSetCaption,
        .horizontalCaption = m_horizontalCaption,
        .verticalCaption = m_verticalCaption,
        .points = points(),
        .trend = isTrendShown() ? &m_trend : nullptr,
        .trendCaption = m_trendCaption,
        .format = m_format,
        .geometry = geometryNow(),
        .ticks = drawn ? axis().ticks() : std::vector<double>{},
        .labels = placedLabels(),
        .squares = squares,
    };
}

void GraphPlot::paintEvent(QPaintEvent*)
{
    // The image is picked before a new one is asked for. The answer comes through a queued
    // connection, so m_squares cannot be replaced while this frame is being painted.
    const GraphScene now = scene(m_squares.get());
    if (GraphPainter::wantsImage(now.geometry))
        askForSquaresImage(now.geometry);
    QPainter painter(this);
    GraphPainter(painter, now).paint();
}

void GraphPlot::askForSquaresImage(const GraphGeometry& geometry)
{
    if (m_squares && m_squares->fits(m_points.get(), geometry))
        return;
    // Repaints are frequent while an image is in the making; the same points in the same layout
    // are not requested twice.
    if (m_askedPoints == m_points.get() && m_askedGeometry == geometry)
        return;
    // Made on first need, so a plot with few squares does without one. The queued connection
    // delivers the image from the plot's own event loop.
    if (!m_rasterizer) {
        m_rasterizer = std::make_unique<GraphRasterizer>();
        connect(m_rasterizer.get(), &GraphRasterizer::rasterized, this, &GraphPlot::takeSquaresImage, Qt::QueuedConnection);
    }
    m_askedPoints = m_points.get();
    m_askedGeometry = geometry;
    m_rasterizer->request(m_points, geometry);
}

void GraphPlot::takeSquaresImage(const std::shared_ptr<const GraphRaster>& raster)
{
    // An image of points shown before is of no use, even stretched.
    if (!raster->isOf(m_points.get()))
        return;
    // An image of these points in an older layout is still taken, since the painter can stretch it
    // until the right one comes.
    m_squares = raster;
    update();
}

bool GraphPlot::isSquaresImageCurrent() const
{
    const GraphGeometry geometry = geometryNow();
    // With few squares in view no image is needed, which counts as current.
    return !GraphPainter::wantsImage(geometry) || (m_squares && m_squares->fits(m_points.get(), geometry));
}

QImage GraphPlot::renderImage() const
{
    // At the screen's pixel density, as a grab of the window would be.
    const qreal ratio = devicePixelRatioF();
    // The size is in device pixels, and the ratio set next lets the painter work in widget
    // coordinates: 720 by 440 at a ratio of 2 gives 1440 by 880 pixels.
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(backgroundRole()));
    const GraphGeometry geometry = geometryNow();
    // Must live until painting is over, because the scene only points to it.
    std::optional<GraphRaster> squares;
    if (GraphPainter::wantsImage(geometry))
        squares = GraphRaster::draw(m_points, geometry);
    QPainter painter(&image);
    GraphPainter(painter, scene(squares ? &*squares : nullptr)).paint();
    return image;
}

void GraphPlot::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragOriginX = event->position().x();
        // The view at the press is kept because each move is measured from there, not from the
        // previous move. Travel beyond an end is thus not added up, and the points stay under the
        // mouse on the way back.
        m_dragStartView = m_view;
        m_dragMoved = false;
    }
    QWidget::mousePressEvent(event);
}

void GraphPlot::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragOriginX && (event->buttons() & Qt::LeftButton)) {
        const double moved = event->position().x() - *m_dragOriginX;
        // Once the threshold is passed the drag goes on, even when the mouse returns close to
        // where it started.
        if (!m_dragMoved && std::abs(moved) < kDragThreshold)
            return;
        if (!m_dragMoved)
            setCursor(Qt::ClosedHandCursor);
        m_dragMoved = true;
        const double perPoint = geometryNow().pixelsPerPoint();
        setView(GraphView{.first = m_dragStartView.first - moved / perPoint, .span = m_dragStartView.span});
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void GraphPlot::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragOriginX.reset();
        if (m_dragMoved)
            unsetCursor();
        m_dragMoved = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void GraphPlot::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives here and not in mousePressEvent. The base class
    // would pass it on there, so leaving that call out keeps a double click from starting a drag.
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<std::size_t> index = pointAt(event->position()))
        emit pointDoubleClicked(*index);
}

void GraphPlot::wheelEvent(QWheelEvent* event)
{
    // A usual wheel notch is 120 units. Finer devices send fractions, and the power makes them add
    // up: two half steps zoom as far as one whole.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0.0 || points().empty()) {
        // Left unhandled so that a parent may use the event, for instance to scroll.
        event->ignore();
        return;
    }
    zoomAt(event->position().x(), std::pow(kWheelZoomPerStep, steps));
    event->accept();
}

void GraphPlot::keyPressEvent(QKeyEvent* event)
{
    // Keys have no mouse position to zoom around, so the middle of the plot stays in place.
    const double centre = plotRect().center().x();
    const double panStep = plotRect().width() * kKeyPanShare;
    switch (event->key()) {
    case Qt::Key_Plus:
    // On many keyboards plus shares a key with the equals sign, so zooming in works without Shift.
    case Qt::Key_Equal:
        zoomAt(centre, kWheelZoomPerStep);
        break;
    case Qt::Key_Minus:
        zoomAt(centre, 1.0 / kWheelZoomPerStep);
        break;
    case Qt::Key_Left:
        // Left shows earlier points, which means moving the points to the right, hence the
        // positive step.
        panBy(panStep);
        break;
    case Qt::Key_Right:
        panBy(-panStep);
        break;
    default:
        // Keys not used here go to the base class, which leaves them for the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void GraphPlot::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
    event->accept();
}
