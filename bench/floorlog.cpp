/*
 * Turns the raw bytes of a log into compact rows in one pass: read maps the file and hands the
 * bytes to decode, which skips deleted records and those whose date or time is impossible. The
 * rows hold no text; notes finds it again from a row's index, so the mapped or passed bytes must
 * still be there when it is called.
 */
#include "floorlog.h"

#include "data/littleendian.h"
#include "data/performancerecord.h"

#include <cstring>

namespace LE = LittleEndian;
using namespace PerformanceRecord;

namespace {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

/** The test every reader of the program makes: a calendar date in years 1 to 9999, minutes and seconds below 60. */
bool canBeAWorkout(const FloorLog::Row& row)
{
    static constexpr quint8 kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const Date& d = row.date;
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1)
        return false;
    // February gains a day in leap years: 29 February passes in 2000 but not in 1900.
    if (d.day > kDays[d.month - 1] + (d.month == 2 && isLeapYear(d.year) ? 1 : 0))
        return false;
    return row.time.minutes < 60 && row.time.seconds < 60;
}

FloorLog::Row decoded(const char* record, std::uint32_t index)
{
    FloorLog::Row row;
    row.index = index;
    row.date = Date{LE::u8(record + kDay), LE::u8(record + kMonth), LE::u16(record + kYear)};
    row.route = LE::u16(record + kRoute);
    row.time = ElapsedTime{LE::u8(record + kHours), LE::u8(record + kMinutes), LE::u8(record + kSeconds)};
    row.effort = LE::u8(record + kEffort);
    row.temperature = LE::s8(record + kTemperature);
    row.weight = LE::u8(record + kWeight);
    row.heartRate = LE::u8(record + kHeartRate);
    // Notes that fill the field have no terminator, and their length is then kNotesSize.
    const void* end = std::memchr(record + kNotes, 0, kNotesSize);
    row.notesLength = static_cast<quint8>(end ? static_cast<const char*>(end) - (record + kNotes) : static_cast<std::ptrdiff_t>(kNotesSize));
    return row;
}

} // namespace

void FloorLog::read(const QString& path)
{
    m_file.read(path);
    decode(m_file.data(), m_file.size());
}

void FloorLog::decode(const char* bytes, std::size_t size)
{
    m_bytes = bytes;
    // The division drops an incomplete record at the end.
    const std::size_t records = size / kSize;
    m_rows.clear();
    m_rows.reserve(records);
    for (std::size_t i = 0; i < records; ++i) {
        const char* record = bytes + i * kSize;
        if (LE::u8(record + kStatus) == kDeleted)
            continue;
        // The index counts skipped records too: with record 0 deleted, the first row has index 1
        // at the least.
        const Row row = decoded(record, static_cast<std::uint32_t>(i));
        if (canBeAWorkout(row))
            m_rows.push_back(row);
    }
}

std::string_view FloorLog::notes(const Row& row) const
{
    return {m_bytes + std::size_t{row.index} * kSize + kNotes, row.notesLength};
}
