#pragma once

#include "graphs/graphwindow.h"

class QLineEdit;
class WindowOpener;

/**
 * A graph whose points stand for single performances: a double-click on a square opens a new
 * performance form on that point's record, every time.
 */
class PerformanceGraph : public GraphWindow {
    Q_OBJECT

public:
    explicit PerformanceGraph(WindowOpener& opener, QWidget* parent = nullptr);
    ~PerformanceGraph() override;

    QLineEdit* statusStrip() const { return m_statusStrip; }

    /**
     * The log the points came from is no longer open: its record indexes would name records of
     * another log, so a double-click explains that instead of opening a performance.
     */
    void logClosed();

protected:
    void pointDoubleClicked(const GraphPoint& point) override;

private:
    WindowOpener& m_opener;
    QLineEdit* m_statusStrip = nullptr;
    bool m_logClosed = false;
};
