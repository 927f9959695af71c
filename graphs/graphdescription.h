#pragma once

#include "data/graphseries.h"
#include "graphs/graphvalueformat.h"

#include <QString>

/** What a screen reader says of a graph instead of showing it. */
namespace GraphDescription {

/**
 * The points of `points` and their range: "42 points from 3 Jan 2025 to 2 Dec 2025, 61 to 74",
 * the values written as the graph writes them. Dated points give their first and last dates,
 * labelled ones the labels of the first and the last point.
 */
QString of(const GraphSeries& points, GraphValueFormat format);

} // namespace GraphDescription
