/*
 * Wraps a plot in a top-level window and forwards captions, format and points to it. The points
 * live in the plot, so reading them goes there too. An index double-clicked in the plot becomes a
 * point for the virtual handler.
 */
#include "graphs/graphwindow.h"

#include "graphs/graphplot.h"

#include <QVBoxLayout>

GraphWindow::GraphWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Closing deletes the window, so it must be created with new and not used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_plot = new GraphPlot(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_plot, 1);
    connect(m_plot, &GraphPlot::pointDoubleClicked, this, [this](std::size_t index) {
        if (index < m_plot->points().size())
            pointDoubleClicked(m_plot->points().point(index));
    });
    setFocusProxy(m_plot);
}

GraphWindow::~GraphWindow() = default;

void GraphWindow::setCaptions(const QString& pointSet, const QString& horizontal, const QString& vertical)
{
    m_plot->setCaptions(pointSet, horizontal, vertical);
}

void GraphWindow::setValueFormat(GraphValueFormat format)
{
    m_plot->setValueFormat(format);
}

void GraphWindow::setPoints(GraphSeries points)
{
    m_plot->setPoints(std::move(points));
}

void GraphWindow::setPoints(const std::vector<GraphPoint>& points)
{
    m_plot->setPoints(GraphSeries(points));
}

const GraphSeries& GraphWindow::points() const
{
    return m_plot->points();
}

void GraphWindow::pointDoubleClicked(const GraphPoint&) {}

void GraphWindow::addStrip(QWidget* strip)
{
    // Added without stretch, so the plot, with its factor of 1, takes the spare height.
    m_layout->addWidget(strip);
}
