#include "graphs/valueaxis.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/** The smallest of 1, 2, 5 times a power of ten that is at least `rough`. */
double niceNumberStep(double rough)
{
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough * (1.0 - 1e-9))
            return factor * power;
    }
    return 10.0 * power;
}

/** The smallest whole number of minutes or hours that people count in, at least `rough` seconds. */
double niceTimeStep(double rough)
{
    constexpr std::array<double, 10> kSteps{60, 120, 300, 600, 900, 1200, 1800, 3600, 7200, 10800};
    for (const double step : kSteps) {
        if (step >= rough)
            return step;
    }
    return 3600.0 * niceNumberStep(rough / 3600.0);
}

/** Room above and below a single value, so that its squares sit inside the axis. */
double spreadAroundOneValue(double value, GraphValueFormat format)
{
    if (format == GraphValueFormat::ElapsedTime)
        return 60.0;
    return std::max(1.0, std::abs(value) * 0.05);
}

} // namespace

ValueAxis ValueAxis::fit(double minimum, double maximum, GraphValueFormat format, int wantedTicks)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum > maximum)
        minimum = maximum = 0.0;
    if (minimum == maximum) {
        const double spread = spreadAroundOneValue(minimum, format);
        minimum -= spread;
        maximum += spread;
        if (format == GraphValueFormat::ElapsedTime)
            minimum = std::max(0.0, minimum);
    }
    const double rough = (maximum - minimum) / std::max(1, wantedTicks);
    const double step = format == GraphValueFormat::ElapsedTime ? niceTimeStep(rough) : niceNumberStep(rough);
    const double lower = std::floor(minimum / step + 1e-9) * step;
    double upper = std::ceil(maximum / step - 1e-9) * step;
    if (upper <= lower)
        upper = lower + step;
    return ValueAxis(lower, upper, step);
}

std::vector<double> ValueAxis::ticks() const
{
    std::vector<double> ticks;
    const long long count = std::llround((m_upper - m_lower) / m_step);
    for (long long k = 0; k <= count; ++k) {
        // Each tick from its own multiple, so that no rounding error piles up along the axis.
        ticks.push_back(std::round((m_lower + double(k) * m_step) / m_step) * m_step);
    }
    return ticks;
}
