/*
 * Sums up a series in one line of text. One pass finds the lowest and highest value, another the
 * ends of the horizontal axis, and the number of points picks the wording.
 */
#include "graphs/graphdescription.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// The C locale keeps the month names English whatever the user's locale.
QString dateText(const Date& date)
{
    return QLocale::c().toString(QDate(date.year, date.month, date.day), QStringLiteral("d MMM yyyy"));
}

bool earlier(const Date& left, const Date& right)
{
    return std::tie(left.year, left.month, left.day) < std::tie(right.year, right.month, right.day);
}

/** The first and the last of the points along the horizontal axis, as the axis names them. */
std::pair<QString, QString> horizontalRange(const GraphSeries& points)
{
    // The first point decides for the whole series: if it has a date, the loop below dereferences
    // the date of each later point, so dates must be present throughout or not at all.
    if (!points.date(0))
        return {points.label(0), points.label(points.size() - 1)};
    // Dated points need not be in date order, so both ends are searched for.
    Date first = *points.date(0);
    Date last = first;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Date date = *points.date(i);
        first = std::min(first, date, earlier);
        last = std::max(last, date, earlier);
    }
    return {dateText(first), dateText(last)};
}

} // namespace

namespace GraphDescription {

QString of(const GraphSeries& points, GraphValueFormat format)
{
    if (points.empty())
        return QStringLiteral("No points");
    float lowest = points.value(0);
    float highest = lowest;
    for (std::size_t i = 1; i < points.size(); ++i) {
        lowest = std::min(lowest, points.value(i));
        highest = std::max(highest, points.value(i));
    }
    const auto [first, last] = horizontalRange(points);
    if (points.size() == 1)
        return QStringLiteral("1 point, %1, %2").arg(first, GraphValues::text(format, lowest));
    return QStringLiteral("%1 points from %2 to %3, %4 to %5")
        .arg(QString::number(points.size()), first, last, GraphValues::text(format, lowest), GraphValues::text(format, highest));
}

} // namespace GraphDescription
