#pragma once

#include "performances/performancerow.h"

#include <vector>

/**
 * The orders of the performances list. Dates compare as their "yyyymmdd" keys, times as
 * numbers of seconds (so 9:00:00 comes before 10:00:00) with untimed workouts (0:00:00) after
 * every timed one, routes by name, byte by byte, then by time.
 */
class PerformanceRowOrder final {
public:
    enum class Kind { DateAscending, DateDescending, Time, Route };

    /** `routeRanks[number]`: the place of the route's name among all names (route order only). */
    explicit PerformanceRowOrder(Kind kind, const std::vector<quint32>* routeRanks = nullptr);

    Kind kind() const { return m_kind; }
    /** Whether `a` sorts before `b`. */
    bool operator()(const PerformanceRow& a, const PerformanceRow& b) const;

    /** Negative, zero or positive as the "yyyymmdd" keys of the dates compare. */
    static int compareDates(const Date& a, const Date& b);
    /** The place of the route's name among all names; 0 without ranks. */
    quint32 rankOf(quint16 route) const;
    /**
     * Where a time goes in the time order: its seconds, and for 0:00:00, which means no time was
     * entered, a place after the longest time the record can hold.
     */
    static quint32 timeRank(const ElapsedTime& time);

private:

    Kind m_kind;
    const std::vector<quint32>* m_routeRanks;
};
