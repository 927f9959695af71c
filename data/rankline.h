#pragma once

#include "data/datetypes.h"
#include "data/routetimes.h"

#include <QString>

/** The line that tells how a timed performance ranks on its route. */
namespace RankLine {

/**
 * "2nd best of 14 on Hill loop, 0:00:12 behind your best (12 Mar 2026)",
 * "Best of 14 on Hill loop: 0:00:31 faster than your previous best", with "=" before the place
 * when another performance has the same time ("=2nd best of 14 ...", "=Best of 14 on Hill loop,
 * level with your best (12 Mar 2026)"), and "First timed performance on Hill loop" for the only one.
 * `fastestOtherDate` is the date of the standing's fastest other performance.
 */
QString text(const RouteTimes::Standing& standing, const QString& routeName, const Date& fastestOtherDate);

/** 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, ... */
QString ordinal(std::uint32_t number);
/** "h:mm:ss" of a number of seconds, hours never padded. */
QString durationText(int seconds);
/** "12 Mar 2026"; a month byte outside 1 to 12 is shown as its number. */
QString dateText(const Date& date);

} // namespace RankLine
