#pragma once

#include "data/datetypes.h"
#include "data/route.h"
#include "data/units.h"

#include <QString>

namespace Formats {

/** "h:mm:ss", hours never padded: 0:25:30, 1:02:03. */
QString timeText(const ElapsedTime& time);
/** The distance as printf's "%g" shows it, with no unit: 5, 10.5, 2.5e+06. */
QString distanceText(float distance);
QString distanceText(const Route& route);
/** A value worked out in double precision, such as an average distance, as "%g" shows it. */
QString numberText(double value);
/**
 * The speed ("%.1f") or pace ("m:ss" per mile or per kilometre) of `time` over `route` in the route's pace unit,
 * with route distances taken to be in `distanceUnit`. Empty when no time was entered.
 */
QString paceText(const Route& route, const ElapsedTime& time, DistanceUnit distanceUnit);
/** The same with the distance unit read from the profile, as every pace shown afresh does. */
QString paceText(const Route& route, const ElapsedTime& time);
/** "yyyymmdd": eight digits whose byte order is the dates' order. */
QString dateSortKey(const Date& date);

} // namespace Formats
