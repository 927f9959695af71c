#pragma once

#include "data/datetypes.h"
#include "data/performance.h"
#include "data/performancefields.h"
#include "data/units.h"

#include <cstdint>

/**
 * One listed performance, kept small because a window may list a million of them: the texts
 * are built when a row is shown. The record index is 32-bit, so logs past 65,535 records still
 * open, edit and delete the right workout.
 */
struct PerformanceRow {
    static constexpr quint8 kInUse = 0x01;   // opened with Enter; the emphasis stays
    static constexpr quint8 kTracked = 0x02; // the model's mark while rows move
    static constexpr quint8 kUnitShift = 2;  // 2 bits: the distance unit the pace was built with
    static constexpr quint8 kUnitMask = 0x0C;

    std::uint32_t index = 0;
    Date date;
    ElapsedTime time;
    quint8 flags = 0;
    quint16 route = 0;

    /** A row for record `index`; its pace is shown in `distanceUnit`, the setting of now. */
    static PerformanceRow from(const Performance& performance, std::uint32_t index, DistanceUnit distanceUnit)
    {
        return from(PerformanceFields{.date = performance.date, .routeNumber = performance.routeNumber, .time = performance.time}, index,
                    distanceUnit);
    }
    static PerformanceRow from(const PerformanceFields& fields, std::uint32_t index, DistanceUnit distanceUnit)
    {
        PerformanceRow row;
        row.index = index;
        row.date = fields.date;
        row.time = fields.time;
        row.route = fields.routeNumber;
        row.setDistanceUnit(distanceUnit);
        return row;
    }

    bool inUse() const { return flags & kInUse; }

    /**
     * The setting the pace was built with. Any setting other than 0 and 1 converts no distance,
     * so it is kept as 2, which does the same.
     */
    DistanceUnit distanceUnit() const { return static_cast<DistanceUnit>((flags & kUnitMask) >> kUnitShift); }
    void setDistanceUnit(DistanceUnit unit)
    {
        const int kept = unit == DistanceUnit::Kilometres || unit == DistanceUnit::Miles ? static_cast<int>(unit) : 2;
        flags = static_cast<quint8>((flags & ~kUnitMask) | (kept << kUnitShift));
    }
};

static_assert(sizeof(PerformanceRow) == 16, "a listed performance stays at 16 bytes");
