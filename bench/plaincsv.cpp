/*
 * Writes a log and its routes as CSV text into one reusable buffer. format indexes the routes by
 * number, writes the header and then appends a line per row, growing the buffer beforehand when
 * less than kRoomForALine is left. The put functions take the write position, rely on that room
 * and return the position after their text. The view returned points into the buffer and holds
 * until the next call of format.
 */
#include "plaincsv.h"

#include "data/logcsv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

/** More than the longest line can take: route name and notes quoted, a pace of 43 digits. */
constexpr std::size_t kRoomForALine = 2048;
// Only a first estimate per row; longer lines are met by doubling the buffer.
constexpr std::size_t kTypicalLine = 96;
constexpr double kKilometresPerMile = Units::kKilometresPerMile;
constexpr const char* kEfforts[] = {"Very Hard", "Hard", "Moderate", "Easy", "Very Easy"};

char* put(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// Writes the last two digits, zero-padded: 7 gives 07.
char* putTwoDigits(char* at, unsigned value)
{
    *at++ = static_cast<char>('0' + value / 10 % 10);
    *at++ = static_cast<char>('0' + value % 10);
    return at;
}

char* putNumber(char* at, long long value)
{
    return std::to_chars(at, at + 24, value).ptr;
}

bool needsQuotes(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

/** A field as RFC 4180 writes it: quoted, its quotes doubled, when it holds , " CR or LF. */
char* putField(char* at, std::string_view text)
{
    if (!needsQuotes(text))
        return put(at, text);
    *at++ = '"';
    for (const char c : text) {
        if (c == '"')
            *at++ = '"';
        *at++ = c;
    }
    *at++ = '"';
    return at;
}

/** The distance a route's pace is worked out over, in the pace's own unit. */
float paceDistance(const FloorRoutes::Row& route, DistanceUnit unit)
{
    // The route's distance is in `unit`; a pace per kilometre for a route of 10 miles is worked
    // out over about 16.09.
    const bool miles = unit == DistanceUnit::Miles;
    switch (route.paceUnits) {
    case 0: // kph
    case 3: // min/km
        return miles ? static_cast<float>(route.distance * kKilometresPerMile) : route.distance;
    case 1: // mph
        return miles ? route.distance : static_cast<float>(route.distance / kKilometresPerMile);
    case 2: // min/mile
        return miles ? route.distance : static_cast<float>(Units::kMilesPerKilometre * route.distance);
    default:
        return 0.0f;
    }
}

char* putPace(char* at, const FloorRoutes::Row& route, const ElapsedTime& time, DistanceUnit unit)
{
    if (route.paceUnits > 3 || time.isEmpty())
        return at;
    const float distance = paceDistance(route, unit);
    if (route.paceUnits <= 1) {
        // Units 0 and 1 are speeds: 10 km in 50 minutes gives 12.0.
        const double hours = time.minutes / 60.0 + time.hours + time.seconds / 3600.0;
        return std::to_chars(at, at + 64, distance / hours, std::chars_format::fixed, 1).ptr;
    }
    // Whole seconds per unit, cut rather than rounded: 3059 s over 10 km is 305, written 5:05. A
    // distance of zero gives 0:00.
    const double perUnit = distance == 0.0f ? 0.0 : std::trunc(time.totalSeconds() / static_cast<double>(distance));
    // The range is checked before the cast, since converting a double that long long cannot hold
    // is undefined.
    const long long pace = std::isfinite(perUnit) && std::fabs(perUnit) <= std::numeric_limits<int>::max() ? static_cast<long long>(perUnit) : 0;
    at = putNumber(at, pace / 60);
    *at++ = ':';
    const long long seconds = pace % 60;
    // A negative distance can make the remainder negative; it goes through putNumber, because
    // putTwoDigits takes an unsigned value.
    return seconds >= 0 && seconds < 10 ? putTwoDigits(at, static_cast<unsigned>(seconds)) : putNumber(at, seconds);
}

char* putRouteColumns(char* at, const FloorRoutes& routes, const FloorRoutes::Row& route, DistanceUnit unit)
{
    at = putField(at, routes.name(route));
    *at++ = ',';
    // Six significant digits without trailing zeros: 42.195 stays 42.195 and 10 has no point.
    at = std::to_chars(at, at + 32, static_cast<double>(route.distance), std::chars_format::general, 6).ptr;
    *at++ = ',';
    return put(at, unit == DistanceUnit::Miles ? std::string_view("miles") : std::string_view("kilometres"));
}

char* putLine(char* at, const FloorLog& log, const FloorLog::Row& row, const FloorRoutes& routes, const FloorRoutes::Row* route, DistanceUnit unit)
{
    // Split in two so that the year has four digits: 987 gives 09 and 87.
    at = putTwoDigits(at, row.date.year / 100);
    at = putTwoDigits(at, row.date.year % 100);
    *at++ = '-';
    at = putTwoDigits(at, row.date.month);
    *at++ = '-';
    at = putTwoDigits(at, row.date.day);
    *at++ = ',';
    // Without a route the two commas keep name, distance and unit as empty columns.
    at = route ? putRouteColumns(at, routes, *route, unit) : put(at, ",,");
    *at++ = ',';
    at = putNumber(at, row.time.hours);
    *at++ = ':';
    at = putTwoDigits(at, row.time.minutes);
    *at++ = ':';
    at = putTwoDigits(at, row.time.seconds);
    *at++ = ',';
    if (route)
        at = putPace(at, *route, row.time, unit);
    *at++ = ',';
    if (row.effort < 5)
        at = put(at, kEfforts[row.effort]);
    *at++ = ',';
    at = putNumber(at, row.temperature);
    *at++ = ',';
    if (row.weight != 0)
        at = putNumber(at, row.weight);
    *at++ = ',';
    if (row.heartRate != 0)
        at = putNumber(at, row.heartRate);
    *at++ = ',';
    at = putField(at, log.notes(row));
    return put(at, "\r\n");
}

} // namespace

std::string_view PlainCsv::format(const FloorLog& log, const FloorRoutes& routes, DistanceUnit distanceUnit)
{
    // One slot for each of the 65536 values of a quint16, so a row's route needs no range check;
    // numbers with no live route stay null.
    std::vector<const FloorRoutes::Row*> byNumber(std::numeric_limits<quint16>::max() + 1, nullptr);
    for (const FloorRoutes::Row& route : routes.rows())
        byNumber[route.number] = &route;
    const QByteArray header = LogCsv::columnNames().join(QLatin1Char(',')).toUtf8() + "\r\n";
    reserve(static_cast<std::size_t>(header.size()) + log.rows().size() * kTypicalLine + kRoomForALine, 0);
    char* at = put(m_buffer.get(), std::string_view(header.constData(), static_cast<std::size_t>(header.size())));
    for (const FloorLog::Row& row : log.rows()) {
        const auto used = static_cast<std::size_t>(at - m_buffer.get());
        // The capacity is at least kRoomForALine from the start, so doubling it frees enough for a
        // line. The buffer may move, hence the new write position.
        if (m_capacity - used < kRoomForALine)
            at = reserve(2 * m_capacity, used) + used;
        at = putLine(at, log, row, routes, byNumber[row.route], distanceUnit);
    }
    return {m_buffer.get(), static_cast<std::size_t>(at - m_buffer.get())};
}

char* PlainCsv::reserve(std::size_t capacity, std::size_t used)
{
    // The buffer never shrinks, so a later format of the same size reuses it.
    if (capacity > m_capacity) {
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(larger.get(), m_buffer.get(), used);
        m_buffer = std::move(larger);
        m_capacity = capacity;
    }
    return m_buffer.get();
}
