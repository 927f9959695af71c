/*
 * Selects performances from the log for the graphs, and writes their date labels and running
 * averages. Both selections run the same way: one pass over the live records, a filter by date key
 * and value, then a sort by date once everything is collected. runningAverage() works on positions
 * in the series, so it follows the dates only when given a series already in order.
 */
#include "data/graphpoints.h"

#include "data/performancesfile.h"

#include <array>

namespace GraphPoints {

namespace {

constexpr std::array<char[4], 12> kMonthAbbreviations{
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

quint8 bodyValueOf(const Performance& performance, BodyValue value)
{
    return value == BodyValue::Weight ? performance.weight : performance.heartRate;
}

// Writes exactly two characters with no terminator: 5 gives "05", and a number of 100 or more
// keeps only its last two digits.
void putTwoDigits(QChar* out, unsigned number)
{
    out[0] = QLatin1Char(static_cast<char>('0' + number / 10 % 10));
    out[1] = QLatin1Char(static_cast<char>('0' + number % 10));
}

/** Room for every record when every record may give a point; a narrower graph grows as it goes. */
void reserveFor(GraphSeries& points, const PerformancesFile& file, const DateKey& key)
{
    if (key.year == 0)
        points.reserve(file.count());
}

} // namespace

QString dateLabel(const Date& date)
{
    // Built by hand rather than through a locale: the label is English wherever the program runs.
    QString label(kDateLabelLength, QLatin1Char(' '));
    QChar* out = label.data();
    if (date.month >= 1 && date.month <= 12) {
        const char* month = kMonthAbbreviations[date.month - 1];
        out[0] = QLatin1Char(month[0]);
        out[1] = QLatin1Char(month[1]);
        out[2] = QLatin1Char(month[2]);
    } else {
        out[0] = out[1] = out[2] = QLatin1Char('?');
    }
    // Positions 3 and 6 keep the blanks the label was filled with: 5 March 1998 has "Mar" at 0,
    // "05" at 4 and "98" at 7.
    putTwoDigits(out + 4, date.day);
    putTwoDigits(out + 7, date.year % 100);
    return label;
}

GraphSeries bodyPoints(const PerformancesFile& file, const DateKey& key, BodyValue value)
{
    GraphSeries points;
    reserveFor(points, file, key);
    file.forEachLive(0, file.count(), [&](std::uint32_t index, const Performance& performance) {
        const quint8 recorded = bodyValueOf(performance, value);
        if (recorded != 0 && DateKeys::matchesDateKey(key, performance.date))
            points.addDated(performance.date, float(recorded), index);
        return true;
    });
    points.orderByDate();
    return points;
}

GraphSeries routeTimePoints(const PerformancesFile& file, const DateKey& key, quint16 route)
{
    GraphSeries points;
    file.forEachLive(0, file.count(), [&](std::uint32_t index, const Performance& performance) {
        if (performance.routeNumber != route || !DateKeys::matchesDateKey(key, performance.date))
            return true;
        // A performance without a time has nothing to plot.
        const int seconds = performance.time.totalSeconds();
        if (seconds != 0)
            points.addDated(performance.date, float(seconds), index);
        return true;
    });
    points.orderByDate();
    return points;
}

// Keeps a sliding sum, so the cost does not grow with the window. With window 3, the values 2, 4,
// 6, 8 give 2, 3, 4, 6: at the last point the sum 20 loses the 2 that left, and 18 / 3 is 6. A
// window of 0 or less counts as 1.
std::vector<float> runningAverage(const GraphSeries& points, int window)
{
    std::vector<float> averages;
    averages.reserve(points.size());
    const std::size_t span = window > 0 ? static_cast<std::size_t>(window) : 1;
    double sum = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        sum += points.value(i);
        if (i >= span)
            sum -= points.value(i - span);
        const std::size_t counted = std::min(i + 1, span);
        averages.push_back(static_cast<float>(sum / double(counted)));
    }
    return averages;
}

} // namespace GraphPoints
