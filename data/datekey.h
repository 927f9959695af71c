#pragma once

#include "data/datetypes.h"

#include <QString>

/**
 * The range of a date tree node, laid out like a performance date: year 0 is all years, month 0
 * a whole year. The day is never compared.
 */
using DateKey = Date;

namespace DateKeys {

inline constexpr DateKey kAllYears{0, 0, 0};

inline DateKey yearKey(quint16 year) { return DateKey{0, 0, year}; }
inline DateKey monthKey(quint16 year, quint8 month) { return DateKey{0, month, year}; }

/** Whether a performance of `date` falls in the range of `key`. */
bool matchesDateKey(const DateKey& key, const Date& date);
/** "All years", "1997" or "March 1997". */
QString dateKeyLabel(const DateKey& key);

} // namespace DateKeys
