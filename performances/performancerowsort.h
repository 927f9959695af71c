#pragma once

#include "performances/performancerow.h"
#include "performances/performanceroworder.h"

#include <cstdint>
#include <vector>

/**
 * Sorts listed rows in one of the list's orders, stably: rows that compare equal keep the order
 * they came in. Dates, times and route ranks are small whole numbers, so a counting sort puts a
 * million rows in place in two passes instead of the twenty compares per row a comparison sort
 * needs; a damaged date whose key is not eight digits falls back to the comparison sort.
 */
class PerformanceRowSort final {
public:
    static void sort(std::vector<PerformanceRow>& rows, const PerformanceRowOrder& order);

    /**
     * The sorted order as positions: entry i is the position in `rows` of the row that goes i-th.
     * `rows` stays as it is; a worker thread can sort a copy while the list goes on showing.
     */
    static std::vector<std::uint32_t> permutation(const std::vector<PerformanceRow>& rows, const PerformanceRowOrder& order);

    /**
     * Merges `sorted`, in the order `sortsBefore`, into `rows`, which are in that order too, with
     * no buffer beyond the room for the new rows: the merge runs from the back, so the rows ahead
     * of the first new one do not move. A new row goes after the rows it compares equal to.
     */
    static void mergeInto(std::vector<PerformanceRow>& rows, const std::vector<PerformanceRow>& sorted,
                          const PerformanceRowOrder& sortsBefore);
};
