#include "performances/performancerowsort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

/** Keys spread wider than this are sorted by comparison: the counts would outgrow the rows. */
constexpr std::uint32_t kMostBuckets = 1u << 22;

bool hasFixedWidthKey(const Date& date)
{
    return date.year <= 9999 && date.month <= 99 && date.day <= 99;
}

// The keys are function objects rather than functions, so that the counting passes, which call
// them three times a row, have them inline.
constexpr auto dateKey = [](const PerformanceRow& row) {
    return std::uint32_t{row.date.year} * 10000u + std::uint32_t{row.date.month} * 100u + row.date.day;
};

/** Whether the date is a calendar date as far as the narrow key below needs. */
bool hasCalendarParts(const Date& date)
{
    return date.month <= 12 && date.day <= 31;
}

/** The same order as dateKey for calendar dates, in a thirtieth of the range: fewer buckets. */
constexpr auto narrowDateKey = [](const PerformanceRow& row) {
    return (std::uint32_t{row.date.year} * 13u + row.date.month) * 32u + row.date.day;
};

bool allCalendarDates(const std::vector<PerformanceRow>& rows)
{
    return std::all_of(rows.begin(), rows.end(), [](const PerformanceRow& row) { return hasCalendarParts(row.date); });
}

constexpr auto timeKey = [](const PerformanceRow& row) { return PerformanceRowOrder::timeRank(row.time); };

/**
 * One stable counting pass over `from`, positions into `rows`, by `key`, into `to`; highest key
 * first when `descending`. Returns false, touching nothing, when the keys spread too wide.
 */
template <typename Key>
bool countingPass(const std::vector<PerformanceRow>& rows, const std::vector<std::uint32_t>& from, std::vector<std::uint32_t>& to,
                  Key key, bool descending)
{
    if (from.empty())
        return true;
    std::uint32_t low = key(rows[from.front()]);
    std::uint32_t high = low;
    for (const std::uint32_t position : from) {
        const std::uint32_t k = key(rows[position]);
        low = std::min(low, k);
        high = std::max(high, k);
    }
    if (high - low >= kMostBuckets)
        return false;
    const std::size_t buckets = std::size_t{high - low} + 1;
    const auto bucketOf = [&](std::uint32_t position) {
        const std::size_t k = key(rows[position]) - low;
        return descending ? buckets - 1 - k : k;
    };
    std::vector<std::uint32_t> starts(buckets + 1, 0);
    for (const std::uint32_t position : from)
        ++starts[bucketOf(position) + 1];
    for (std::size_t b = 1; b <= buckets; ++b)
        starts[b] += starts[b - 1];
    to.resize(from.size());
    for (const std::uint32_t position : from)
        to[starts[bucketOf(position)]++] = position;
    return true;
}

/** The same pass over the rows themselves, for sorts that need no positions. */
template <typename Key>
bool countingScatter(std::vector<PerformanceRow>& rows, Key key, bool descending)
{
    if (rows.empty())
        return true;
    std::uint32_t low = key(rows.front());
    std::uint32_t high = low;
    for (const PerformanceRow& row : rows) {
        low = std::min(low, key(row));
        high = std::max(high, key(row));
    }
    if (high - low >= kMostBuckets)
        return false;
    const std::size_t buckets = std::size_t{high - low} + 1;
    const auto bucketOf = [&](const PerformanceRow& row) {
        const std::size_t k = key(row) - low;
        return descending ? buckets - 1 - k : k;
    };
    std::vector<std::uint32_t> starts(buckets + 1, 0);
    for (const PerformanceRow& row : rows)
        ++starts[bucketOf(row) + 1];
    for (std::size_t b = 1; b <= buckets; ++b)
        starts[b] += starts[b - 1];
    std::vector<PerformanceRow> sorted(rows.size());
    for (const PerformanceRow& row : rows)
        sorted[starts[bucketOf(row)]++] = row;
    rows.swap(sorted);
    return true;
}

bool scatterByOrder(std::vector<PerformanceRow>& rows, const PerformanceRowOrder& order)
{
    switch (order.kind()) {
    case PerformanceRowOrder::Kind::DateAscending:
    case PerformanceRowOrder::Kind::DateDescending:
        if (allCalendarDates(rows))
            return countingScatter(rows, narrowDateKey, order.kind() == PerformanceRowOrder::Kind::DateDescending);
        return std::all_of(rows.begin(), rows.end(), [](const PerformanceRow& row) { return hasFixedWidthKey(row.date); })
            && countingScatter(rows, dateKey, order.kind() == PerformanceRowOrder::Kind::DateDescending);
    case PerformanceRowOrder::Kind::Time:
        return countingScatter(rows, timeKey, false);
    case PerformanceRowOrder::Kind::Route:
        return false;
    }
    return false;
}

bool countingSortByOrder(const std::vector<PerformanceRow>& rows, std::vector<std::uint32_t>& positions, const PerformanceRowOrder& order)
{
    std::vector<std::uint32_t> sorted;
    switch (order.kind()) {
    case PerformanceRowOrder::Kind::DateAscending:
    case PerformanceRowOrder::Kind::DateDescending:
        if (allCalendarDates(rows)) {
            if (!countingPass(rows, positions, sorted, narrowDateKey, order.kind() == PerformanceRowOrder::Kind::DateDescending))
                return false;
            break;
        }
        if (!std::all_of(rows.begin(), rows.end(), [](const PerformanceRow& row) { return hasFixedWidthKey(row.date); }))
            return false;
        if (!countingPass(rows, positions, sorted, dateKey, order.kind() == PerformanceRowOrder::Kind::DateDescending))
            return false;
        break;
    case PerformanceRowOrder::Kind::Time:
        if (!countingPass(rows, positions, sorted, timeKey, false))
            return false;
        break;
    case PerformanceRowOrder::Kind::Route: {
        // By time first, then stably by route: rows of one route stay in time order.
        std::vector<std::uint32_t> byTime;
        if (!countingPass(rows, positions, byTime, timeKey, false))
            return false;
        if (!countingPass(rows, byTime, sorted, [&order](const PerformanceRow& row) { return order.rankOf(row.route); }, false))
            return false;
        break;
    }
    }
    positions.swap(sorted);
    return true;
}

} // namespace

std::vector<std::uint32_t> PerformanceRowSort::permutation(const std::vector<PerformanceRow>& rows, const PerformanceRowOrder& order)
{
    std::vector<std::uint32_t> positions(rows.size());
    std::iota(positions.begin(), positions.end(), 0u);
    if (std::is_sorted(rows.begin(), rows.end(), order))
        return positions;
    if (!countingSortByOrder(rows, positions, order)) {
        std::stable_sort(positions.begin(), positions.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return order(rows[a], rows[b]); });
    }
    return positions;
}

void PerformanceRowSort::sort(std::vector<PerformanceRow>& rows, const PerformanceRowOrder& order)
{
    if (std::is_sorted(rows.begin(), rows.end(), order) || scatterByOrder(rows, order))
        return;
    const std::vector<std::uint32_t> positions = permutation(rows, order);
    std::vector<PerformanceRow> sorted;
    sorted.reserve(rows.size());
    for (const std::uint32_t position : positions)
        sorted.push_back(rows[position]);
    rows.swap(sorted);
}

void PerformanceRowSort::mergeInto(std::vector<PerformanceRow>& rows, const std::vector<PerformanceRow>& sorted,
                                   const PerformanceRowOrder& sortsBefore)
{
    if (sorted.empty())
        return;
    const std::size_t listed = rows.size();
    rows.resize(listed + sorted.size());
    std::size_t out = rows.size();
    std::size_t left = listed;
    std::size_t right = sorted.size();
    while (right > 0) {
        // From the back: the new row goes last among its equals, so it wins every tie here.
        if (left > 0 && sortsBefore(sorted[right - 1], rows[left - 1]))
            rows[--out] = rows[--left];
        else
            rows[--out] = sorted[--right];
    }
}
