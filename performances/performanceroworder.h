#pragma once

#include "performances/performancerow.h"

#include <vector>

/**
 * The orders of the performances list. Dates compare as their "yyyymmdd" keys, times as
 * numbers of seconds (so 9:00:00 comes before 10:00:00) with untimed workouts (0:00:00) after
 * every timed one, routes by name, byte by byte, then by time. The comparisons are inline: a fill
 * or a sort of a million rows makes several of them a row.
 */
class PerformanceRowOrder final {
public:
    enum class Kind { DateAscending, DateDescending, Time, Route };

    /** `routeRanks[number]`: the place of the route's name among all names (route order only). */
    explicit PerformanceRowOrder(Kind kind, const std::vector<quint32>* routeRanks = nullptr)
        : m_kind(kind), m_routeRanks(routeRanks)
    {
    }

    Kind kind() const { return m_kind; }
    /** Whether `a` sorts before `b`. */
    bool operator()(const PerformanceRow& a, const PerformanceRow& b) const
    {
        switch (m_kind) {
        case Kind::DateAscending:
            return compareDates(a.date, b.date) < 0;
        case Kind::DateDescending:
            return compareDates(b.date, a.date) < 0;
        case Kind::Time:
            return timeRank(a.time) < timeRank(b.time);
        case Kind::Route: {
            const quint32 rankA = rankOf(a.route);
            const quint32 rankB = rankOf(b.route);
            if (rankA != rankB)
                return rankA < rankB;
            return timeRank(a.time) < timeRank(b.time);
        }
        }
        return false;
    }

    /** Negative, zero or positive as the "yyyymmdd" keys of the dates compare. */
    static int compareDates(const Date& a, const Date& b)
    {
        // Keys of the fixed width of four, two and two digits compare as numbers.
        if (hasFixedWidthKey(a) && hasFixedWidthKey(b)) {
            const quint32 keyA = numericKey(a);
            const quint32 keyB = numericKey(b);
            return keyA < keyB ? -1 : (keyB < keyA ? 1 : 0);
        }
        return compareLongKeys(a, b);
    }
    /** The place of the route's name among all names; 0 without ranks. */
    quint32 rankOf(quint16 route) const
    {
        if (!m_routeRanks || route >= m_routeRanks->size())
            return 0;
        return (*m_routeRanks)[route];
    }
    /**
     * Where a time goes in the time order: its seconds, and for 0:00:00, which means no time was
     * entered, a place after the longest time the record can hold.
     */
    static quint32 timeRank(const ElapsedTime& time)
    {
        // 255:255:255, the most the three bytes of a time can say, is 933,555 seconds.
        constexpr quint32 kAfterEveryTime = 255u * 3600u + 255u * 60u + 255u + 1u;
        const auto seconds = static_cast<quint32>(time.totalSeconds());
        return seconds == 0 ? kAfterEveryTime : seconds;
    }

private:
    static bool hasFixedWidthKey(const Date& date) { return date.year <= 9999 && date.month <= 99 && date.day <= 99; }
    static quint32 numericKey(const Date& date) { return quint32{date.year} * 10000u + quint32{date.month} * 100u + date.day; }
    /** A damaged record (month 100, say) has a longer key: the texts compare as the keys are defined. */
    static int compareLongKeys(const Date& a, const Date& b);

    Kind m_kind;
    const std::vector<quint32>* m_routeRanks;
};
