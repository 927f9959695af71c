/*
 * Converts a workout between the bytes of its record and a Performance, field by field at the
 * offsets of PerformanceRecord. decode and encode must cover the same fields, or a record read and
 * written back would lose what one of them leaves out. The notes travel as raw bytes and turn into
 * text only in notesText and setNotesText.
 */
#include "data/performance.h"

#include "data/littleendian.h"
#include "data/performancefields.h"
#include "platform/text.h"

#include <cstring>

using namespace PerformanceRecord;
namespace LE = LittleEndian;

QString Performance::notesText() const
{
    return Text::fromField(notes.data(), static_cast<int>(notes.size()));
}

void Performance::setNotesText(const QString& text)
{
    Text::storeField(text, notes.data(), static_cast<int>(notes.size()));
}

namespace {

std::array<char, kNotesSize> notesOf(const char* record)
{
    std::array<char, kNotesSize> notes;
    std::memcpy(notes.data(), record + kNotes, kNotesSize);
    return notes;
}

} // namespace

Performance::Performance(const char* record) : notes(notesOf(record)) {}

Performance Performance::decode(const char* record)
{
    Performance p(record);
    p.status = LE::u8(record + kStatus);
    p.date.day = LE::u8(record + kDay);
    p.date.month = LE::u8(record + kMonth);
    p.date.year = LE::u16(record + kYear);
    p.routeNumber = LE::u16(record + kRoute);
    p.time.hours = LE::u8(record + kHours);
    p.time.minutes = LE::u8(record + kMinutes);
    p.time.seconds = LE::u8(record + kSeconds);
    p.effort = LE::u8(record + kEffort);
    p.temperature = LE::s8(record + kTemperature);
    p.weight = LE::u8(record + kWeight);
    p.heartRate = LE::u8(record + kHeartRate);
    return p;
}

void Performance::encode(char* record) const
{
    // Clears the whole record first, so callers can pass an uninitialised buffer and the reserved
    // bytes 1, 11, 116 and 117 come out as zeros.
    std::memset(record, 0, kSize);
    LE::putU8(record + kStatus, status);
    LE::putU8(record + kDay, date.day);
    LE::putU8(record + kMonth, date.month);
    LE::putU16(record + kYear, date.year);
    LE::putU16(record + kRoute, routeNumber);
    LE::putU8(record + kHours, time.hours);
    LE::putU8(record + kMinutes, time.minutes);
    LE::putU8(record + kSeconds, time.seconds);
    std::memcpy(record + kNotes, notes.data(), kNotesSize);
    LE::putU8(record + kEffort, effort);
    LE::putS8(record + kTemperature, temperature);
    LE::putU8(record + kWeight, weight);
    LE::putU8(record + kHeartRate, heartRate);
}

bool Performance::isPlausible() const
{
    // Borrows the rule of PerformanceFields, so full passes and field-only passes leave out the
    // same records: 29 February 2023 fails in both, as that month has 28 days.
    return PerformanceFields{.date = date, .routeNumber = routeNumber, .time = time}.isPlausible();
}

QString effortName(int effort)
{
    static const char* const names[] = {"Very Hard", "Hard", "Moderate", "Easy", "Very Easy"};
    if (effort < 0 || effort > 4)
        return {};
    return QString::fromLatin1(names[effort]);
}
