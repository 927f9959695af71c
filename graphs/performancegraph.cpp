/*
 * Adds a read-only hint strip to a graph window and turns a double-click on a point into a request
 * for the matching performance form. The request goes through the opener, held by reference, so
 * the opener must outlive the graph.
 */
#include "graphs/performancegraph.h"

#include "platform/widgets/messages.h"
#include "shell/windowopener.h"

#include <QLineEdit>

PerformanceGraph::PerformanceGraph(WindowOpener& opener, QWidget* parent) : GraphWindow(parent), m_opener(opener)
{
    m_statusStrip = new QLineEdit(QStringLiteral("Double-click on blue square to see the performance"), this);
    m_statusStrip->setObjectName(QStringLiteral("statusStrip"));
    m_statusStrip->setReadOnly(true);
    m_statusStrip->setFocusPolicy(Qt::NoFocus);
    m_statusStrip->setFrame(false);
    addStrip(m_statusStrip);
}

PerformanceGraph::~PerformanceGraph() = default;

void PerformanceGraph::logClosed()
{
    m_logClosed = true;
}

void PerformanceGraph::pointDoubleClicked(const GraphPoint& point)
{
    // A point without a record index stands for no single performance, so the click is ignored
    // silently.
    if (!point.recordIndex)
        return;
    // Nothing here resets the flag, so the refusal lasts for the graph's life.
    if (m_logClosed) {
        Messages::whoa(this, QStringLiteral("The log of this graph is no longer open, so its performances cannot be shown."));
        return;
    }
    m_opener.openWindow(WindowRequest{
        .kind = WindowRequest::Kind::PerformanceDialog,
        .performanceIndex = qint64(*point.recordIndex),
        .owner = this,
    });
}
