/*
 * Tests dates against a date tree range and names that range, both deciding on the year before the
 * month.
 */
#include "data/datekey.h"

#include "platform/text.h"

namespace DateKeys {

bool matchesDateKey(const DateKey& key, const Date& date)
{
    // Year 0 matches whatever month the key holds.
    if (key.year == 0)
        return true;
    return date.year == key.year && (key.month == 0 || date.month == key.month);
}

QString dateKeyLabel(const DateKey& key)
{
    if (key.year == 0)
        return QStringLiteral("All years");
    if (key.month == 0)
        return QString::number(key.year);
    return Text::monthName(key.month) + QLatin1Char(' ') + QString::number(key.year);
}

} // namespace DateKeys
