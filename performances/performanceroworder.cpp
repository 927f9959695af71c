#include "performances/performanceroworder.h"

#include "data/formats.h"

namespace {

/** Dates whose key has the fixed width of four, two and two digits compare as numbers. */
bool hasFixedWidthKey(const Date& date)
{
    return date.year <= 9999 && date.month <= 99 && date.day <= 99;
}

quint32 numericKey(const Date& date)
{
    return quint32{date.year} * 10000u + quint32{date.month} * 100u + date.day;
}

template <typename T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

PerformanceRowOrder::PerformanceRowOrder(Kind kind, const std::vector<quint32>* routeRanks)
    : m_kind(kind), m_routeRanks(routeRanks)
{
}

int PerformanceRowOrder::compareDates(const Date& a, const Date& b)
{
    if (hasFixedWidthKey(a) && hasFixedWidthKey(b))
        return threeWay(numericKey(a), numericKey(b));
    // A damaged record (month 100, say) has a longer key; compare the texts as the keys are defined.
    return threeWay(Formats::dateSortKey(a).toLatin1(), Formats::dateSortKey(b).toLatin1());
}

quint32 PerformanceRowOrder::timeRank(const ElapsedTime& time)
{
    // 255:255:255, the most the three bytes of a time can say, is 933,555 seconds.
    constexpr quint32 kAfterEveryTime = 255u * 3600u + 255u * 60u + 255u + 1u;
    const auto seconds = static_cast<quint32>(time.totalSeconds());
    return seconds == 0 ? kAfterEveryTime : seconds;
}

quint32 PerformanceRowOrder::rankOf(quint16 route) const
{
    if (!m_routeRanks || route >= m_routeRanks->size())
        return 0;
    return (*m_routeRanks)[route];
}

bool PerformanceRowOrder::operator()(const PerformanceRow& a, const PerformanceRow& b) const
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
