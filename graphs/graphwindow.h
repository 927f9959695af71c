#pragma once

#include "data/graphseries.h"
#include "graphs/graphvalueformat.h"

#include <QWidget>

#include <vector>

class GraphPlot;
class QVBoxLayout;

/**
 * A window that shows a series of points: the plot, and below it any strips a graph adds. It is
 * filled once before it is shown and closes itself away; several may be open at once.
 */
class GraphWindow : public QWidget {
    Q_OBJECT

public:
    explicit GraphWindow(QWidget* parent = nullptr);
    ~GraphWindow() override;

    /** What the points are, the horizontal axis and the value ("Performances", "Date", "Weight"). */
    void setCaptions(const QString& pointSet, const QString& horizontal, const QString& vertical);
    void setValueFormat(GraphValueFormat format);
    void setPoints(GraphSeries points);
    void setPoints(const std::vector<GraphPoint>& points);
    const GraphSeries& points() const;

    GraphPlot* plot() const { return m_plot; }

protected:
    /** A double-click on the square of `point`; a plain graph does nothing with it. */
    virtual void pointDoubleClicked(const GraphPoint& point);
    /** Adds a strip below the plot; the window owns it. */
    void addStrip(QWidget* strip);

private:
    GraphPlot* m_plot = nullptr;
    QVBoxLayout* m_layout = nullptr;
};
