/*
 * Builds a graph of heart-rate points by having the shared body-graph setup fill the base graph
 * for one date key.
 */
#include "graphs/heartrategraph.h"

#include "data/graphpoints.h"
#include "graphs/bodygraphsetup.h"

HeartRateGraph::HeartRateGraph(const PerformancesFile& file, const DateKey& key, WindowOpener& opener, QWidget* parent)
    : PerformanceGraph(opener, parent)
{
    BodyGraphSetup::fill(*this, file, key, GraphPoints::BodyValue::HeartRate);
}

HeartRateGraph::~HeartRateGraph() = default;
