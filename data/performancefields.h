#pragma once

#include "data/datetypes.h"
#include "data/littleendian.h"
#include "data/performancerecord.h"

/**
 * The fields of a performance record that lists and indexes need: its date, route and time,
 * decoded straight from the record's bytes without the notes and the rest, so that a pass over a
 * million records costs little more than the read. Inline, since such a pass calls it per record.
 */
struct PerformanceFields {
    Date date;
    quint16 routeNumber = 0;
    ElapsedTime time;

    static PerformanceFields decode(const char* record)
    {
        namespace LE = LittleEndian;
        using namespace PerformanceRecord;
        PerformanceFields fields;
        fields.date = Date{LE::u8(record + kDay), LE::u8(record + kMonth), LE::u16(record + kYear)};
        fields.routeNumber = LE::u16(record + kRoute);
        fields.time = ElapsedTime{LE::u8(record + kHours), LE::u8(record + kMinutes), LE::u8(record + kSeconds)};
        return fields;
    }

    /**
     * Whether the record can be a workout at all: a calendar date in years 1 to 9999 and a time
     * whose minutes and seconds are below 60.
     */
    bool isPlausible() const
    {
        constexpr int kLastYear = 9999;
        constexpr int kMinutesPerHour = 60;
        constexpr int kSecondsPerMinute = 60;
        if (date.year < 1 || date.year > kLastYear || date.month < 1 || date.month > 12)
            return false;
        if (date.day < 1 || date.day > daysInMonth(date.month, date.year))
            return false;
        return time.minutes < kMinutesPerHour && time.seconds < kSecondsPerMinute;
    }

private:
    static int daysInMonth(int month, int year)
    {
        static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : kDays[month - 1];
    }
};
