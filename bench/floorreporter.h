#pragma once

#include <benchmark/benchmark.h>

#include <memory>

/**
 * The report that the command line asks for (console, JSON or CSV, with its colours), with one
 * more counter for every benchmark that reports the floor of its file ("floor_ms"): its time per
 * iteration, the Time column, over that floor ("x_floor").
 */
class FloorReporter final : public benchmark::BenchmarkReporter {
public:
    static constexpr const char* kFloorCounter = "floor_ms";
    static constexpr const char* kRatioCounter = "x_floor";

    FloorReporter();

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_report;
};
