#include "graphs/graphvalueformat.h"

#include <cmath>

namespace GraphValues {

namespace {

QString elapsedText(double seconds)
{
    const long long total = std::llround(std::max(0.0, seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString text(GraphValueFormat format, double value)
{
    if (format == GraphValueFormat::ElapsedTime)
        return elapsedText(value);
    // Ticks are sums of steps; a value within a hair of a round number is shown as that number.
    const double rounded = std::round(value * 1e6) / 1e6;
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'g', 7);
}

} // namespace GraphValues
