#pragma once

#include "data/datekey.h"
#include "graphs/performancegraph.h"

class PerformancesFile;

/** The weights entered with the performances of one date key, in record order. */
class WeightGraph final : public PerformanceGraph {
    Q_OBJECT

public:
    WeightGraph(const PerformancesFile& file, const DateKey& key, WindowOpener& opener, QWidget* parent = nullptr);
    ~WeightGraph() override;
};
