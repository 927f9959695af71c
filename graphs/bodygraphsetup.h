#pragma once

#include "data/datekey.h"
#include "data/graphpoints.h"

class PerformancesFile;
class PerformanceGraph;

/** What the weight and heart-rate graphs share: captions, title, help and their points. */
namespace BodyGraphSetup {

void fill(PerformanceGraph& graph, const PerformancesFile& file, const DateKey& key, GraphPoints::BodyValue value);

} // namespace BodyGraphSetup
