/*
 * Adds the ratio to the floor to copies of the runs, then leaves all printing to the library's
 * default display reporter.
 */
#include "floorreporter.h"

FloorReporter::FloorReporter() : m_report(benchmark::CreateDefaultDisplayReporter()) {}

bool FloorReporter::ReportContext(const Context& context)
{
    return m_report->ReportContext(context);
}

void FloorReporter::ReportRuns(const std::vector<Run>& reports)
{
    std::vector<Run> runs = reports;
    for (Run& run : runs) {
        const auto floor = run.counters.find(kFloorCounter);
        // A spread (stddev, cv) over a floor means nothing.
        const bool spread = run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean" && run.aggregate_name != "median";
        if (floor == run.counters.end() || floor->second.value <= 0 || spread || run.error_occurred)
            continue;
        // The adjusted time is per iteration in the run's own unit; dividing by the multiplier
        // gives seconds. A run of 250 ms over a floor of 50 ms yields 5.
        const double milliseconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        run.counters[kRatioCounter] = milliseconds / floor->second.value;
    }
    m_report->ReportRuns(runs);
}

void FloorReporter::Finalize()
{
    m_report->Finalize();
}
