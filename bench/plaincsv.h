#pragma once

#include "data/units.h"
#include "floorlog.h"
#include "floorroutes.h"

#include <memory>
#include <string_view>

/**
 * What the CSV export is measured against: the floor's rows formatted as the export's lines, the
 * same fields in the same forms, with std::to_chars into one buffer. It does only what a plain
 * formatter of these records must (routes found by number in a table, the notes copied as their
 * bytes), so that its time is the least that writing these fields as text can cost.
 */
class PlainCsv final {
public:
    /**
     * The header and a line for every row of `log`; valid until the next call. The buffer keeps its
     * memory from one call to the next, as the floor's rows do.
     */
    std::string_view format(const FloorLog& log, const FloorRoutes& routes, DistanceUnit distanceUnit);

private:
    /** Makes room for `capacity` bytes, keeping the first `used`; returns the buffer. */
    char* reserve(std::size_t capacity, std::size_t used);

    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
};
