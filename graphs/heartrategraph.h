#pragma once

#include "data/datekey.h"
#include "graphs/performancegraph.h"

class PerformancesFile;

/** The heart rates entered with the performances of one date key, in record order. */
class HeartRateGraph final : public PerformanceGraph {
    Q_OBJECT

public:
    HeartRateGraph(const PerformancesFile& file, const DateKey& key, WindowOpener& opener, QWidget* parent = nullptr);
    ~HeartRateGraph() override;
};
