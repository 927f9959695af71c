/*
 * Builds a graph of weight points by having the shared body-graph setup fill the base graph for
 * one date key.
 */
#include "graphs/weightgraph.h"

#include "data/graphpoints.h"
#include "graphs/bodygraphsetup.h"

WeightGraph::WeightGraph(const PerformancesFile& file, const DateKey& key, WindowOpener& opener, QWidget* parent)
    : PerformanceGraph(opener, parent)
{
    BodyGraphSetup::fill(*this, file, key, GraphPoints::BodyValue::Weight);
}

WeightGraph::~WeightGraph() = default;
