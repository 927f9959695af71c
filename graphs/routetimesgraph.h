#pragma once

#include "data/datekey.h"
#include "graphs/performancegraph.h"

class PerformancesFile;
struct Route;

/**
 * The times of the timed performances on one route within a date key, in record order, with the
 * running average of the last few efforts drawn through them.
 */
class RouteTimesGraph final : public PerformanceGraph {
    Q_OBJECT

public:
    /** Efforts in the running average. */
    static constexpr int kAveragedEfforts = 5;

    RouteTimesGraph(const PerformancesFile& file, const DateKey& key, const Route& route, WindowOpener& opener,
                    QWidget* parent = nullptr);
    ~RouteTimesGraph() override;
};
