#pragma once

#include "data/datekey.h"
#include "data/datetypes.h"
#include "data/graphseries.h"

#include <QtGlobal>

#include <vector>

class PerformancesFile;

/**
 * The points of the performance graphs, each read in one pass over the log and laid out in date
 * order, the performances of one date in record order: a workout entered late still stands among
 * its dates, and the running average follows the dates. A deleted record gives no point but keeps
 * its slot, so every point's record index is its place in the file.
 */
namespace GraphPoints {

/** Which value of a performance the body graphs show. */
enum class BodyValue { Weight, HeartRate };

/** Performances of `key` with the value entered (not 0), valued by it. */
GraphSeries bodyPoints(const PerformancesFile& file, const DateKey& key, BodyValue value);
/** Timed performances (not 0:00:00) of route `route` within `key`, valued in seconds. */
GraphSeries routeTimePoints(const PerformancesFile& file, const DateKey& key, quint16 route);

/** "Mar 05 98": English month abbreviation, two-digit day and year, whatever the locale. */
QString dateLabel(const Date& date);
inline constexpr qsizetype kDateLabelLength = 9;

/** For each point, the mean of its value and the values of up to `window` - 1 points before it. */
std::vector<float> runningAverage(const GraphSeries& points, int window);

} // namespace GraphPoints
