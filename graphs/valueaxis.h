#pragma once

#include "graphs/graphvalueformat.h"

#include <vector>

/**
 * The vertical axis of a graph: a range from `lower` to `upper` that holds every value, with
 * ticks every `step`. Steps are round: 1, 2 or 5 times a power of ten for numbers, whole minutes
 * or hours for elapsed times.
 */
class ValueAxis final {
public:
    /** An axis for values from `minimum` to `maximum` with about `wantedTicks` intervals. */
    static ValueAxis fit(double minimum, double maximum, GraphValueFormat format, int wantedTicks = 6);

    double lower() const { return m_lower; }
    double upper() const { return m_upper; }
    double step() const { return m_step; }
    std::vector<double> ticks() const;

private:
    ValueAxis(double lower, double upper, double step) : m_lower(lower), m_upper(upper), m_step(step) {}

    double m_lower;
    double m_upper;
    double m_step;
};
