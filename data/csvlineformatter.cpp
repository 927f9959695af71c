#include "data/csvlineformatter.h"

#include "data/formats.h"
#include "data/logcsv.h"
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

/** Room for any number the line writes: a pace of 43 digits at the most, an integer of 20. */
constexpr std::ptrdiff_t kLongestNumber = 64;
/**
 * More than a line takes besides its route's columns: ten numbers and names of kLongestNumber
 * bytes at the most, and notes of 100 bytes of Windows-1252 (three bytes each in UTF-8), quoted
 * with every quote doubled.
 */
constexpr std::size_t kLongestWithoutRoute = 10 * std::size_t{kLongestNumber} + 2 * 3 * 100 + 2 + 16;

char* put(char* out, const char* bytes, std::size_t size)
{
    std::memcpy(out, bytes, size);
    return out + size;
}

char* put(char* out, const QByteArray& bytes)
{
    return put(out, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

char* putNumber(char* out, long long value)
{
    return std::to_chars(out, out + kLongestNumber, value).ptr;
}

/** `value` as printf's "%0<width>lld" writes it: zeros in front up to `width` digits (a negative one here is never padded). */
char* putPadded(char* out, long long value, int width)
{
    char digits[kLongestNumber];
    const char* end = std::to_chars(digits, digits + kLongestNumber, value).ptr;
    for (auto n = end - digits; n < width; ++n)
        *out++ = '0';
    return put(out, digits, static_cast<std::size_t>(end - digits));
}

/** A value that 0 means "not entered" for is written as an empty field. */
char* putEntered(char* out, int value)
{
    return value == 0 ? out : putNumber(out, value);
}

/** A field as LogCsv::quoted writes it: quoted, its quotes doubled, when it holds , " CR or LF. */
char* putField(char* out, const char* bytes, std::size_t size)
{
    const char* end = bytes + size;
    const bool plain = std::find_if(bytes, end, [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }) == end;
    if (plain)
        return put(out, bytes, size);
    *out++ = '"';
    for (const char* c = bytes; c != end; ++c) {
        if (*c == '"')
            *out++ = '"';
        *out++ = *c;
    }
    *out++ = '"';
    return out;
}

/** Seconds per unit of `distance`, truncated; 0 over a distance of 0 or when it is no number an int holds. */
long long truncatedSecondsPer(int seconds, float distance)
{
    if (distance == 0.0f)
        return 0;
    const double perUnit = std::trunc(seconds / static_cast<double>(distance));
    const bool representable = std::isfinite(perUnit) && std::fabs(perUnit) <= static_cast<double>(std::numeric_limits<int>::max());
    return representable ? static_cast<long long>(perUnit) : 0;
}

} // namespace

CsvLineFormatter::CsvLineFormatter(const std::vector<Route>& routes, DistanceUnit distanceUnit)
    : m_slotOf(std::size_t{std::numeric_limits<quint16>::max()} + 1, 0)
{
    // Slot 0 is the route that is not there: its three columns empty, no pace.
    m_routes.push_back(RouteColumns{.text = QByteArrayLiteral(",,")});
    std::size_t longestRoute = 2;
    for (const Route& route : routes) {
        m_slotOf[route.number] = static_cast<std::uint32_t>(m_routes.size());
        m_routes.push_back(columnsOf(route, distanceUnit));
        longestRoute = std::max(longestRoute, static_cast<std::size_t>(m_routes.back().text.size()));
    }
    m_longestLine = kLongestWithoutRoute + longestRoute;
    for (int effort = 0; effort < static_cast<int>(m_efforts.size()); ++effort)
        m_efforts[static_cast<std::size_t>(effort)] = LogCsv::quoted(effortName(effort));
}

CsvLineFormatter::RouteColumns CsvLineFormatter::columnsOf(const Route& route, DistanceUnit distanceUnit)
{
    RouteColumns columns;
    columns.text = LogCsv::quoted(route.name) + ',' + LogCsv::quoted(Formats::distanceText(route)) + ','
        + LogCsv::quoted(Units::distanceUnitName(distanceUnit));
    // The distance each pace unit is worked out over, converted as the window's pace converts it.
    const bool miles = distanceUnit == DistanceUnit::Miles;
    const float distance = route.distance;
    switch (static_cast<PaceUnit>(route.paceUnits)) {
    case PaceUnit::Kph:
        columns.pace = Pace::Speed;
        columns.paceDistance = miles ? static_cast<float>(distance * Units::kKilometresPerMile) : distance;
        break;
    case PaceUnit::Mph:
        columns.pace = Pace::Speed;
        columns.paceDistance = miles ? distance : static_cast<float>(distance / Units::kKilometresPerMile);
        break;
    case PaceUnit::MinPerMile:
        columns.pace = Pace::PerUnit;
        columns.paceDistance = miles ? distance : static_cast<float>(Units::kMilesPerKilometre * distance);
        break;
    case PaceUnit::MinPerKilometre:
        columns.pace = Pace::PerUnit;
        columns.paceDistance = miles ? static_cast<float>(distance * Units::kKilometresPerMile) : distance;
        break;
    }
    return columns;
}

char* CsvLineFormatter::writePace(char* out, const RouteColumns& route, const ElapsedTime& time)
{
    if (route.pace == Pace::None || time.isEmpty())
        return out;
    if (route.pace == Pace::Speed) {
        // Seconds counted exactly and hours kept in double, as the window's pace counts them.
        const double hours = time.minutes / Units::kMinutesPerHour + time.hours + time.seconds / Units::kSecondsPerHour;
        return std::to_chars(out, out + kLongestNumber, route.paceDistance / hours, std::chars_format::fixed, 1).ptr;
    }
    const long long pace = truncatedSecondsPer(time.totalSeconds(), route.paceDistance);
    out = putNumber(out, pace / 60);
    *out++ = ':';
    return putPadded(out, pace % 60, 2);
}

char* CsvLineFormatter::writeNotes(char* out, const Performance& performance)
{
    const char* notes = performance.notes.data();
    const std::size_t length = strnlen(notes, performance.notes.size());
    const bool withMark = length >= 3 && std::memcmp(notes, "\xEF\xBB\xBF", 3) == 0;
    if (!withMark && Text::isUtf8(notes, static_cast<qsizetype>(length)))
        return putField(out, notes, length);
    // The notes as the window shows them: those of an older 8-bit program, in Windows-1252, made
    // UTF-8 like every field; UTF-8 ones without the byte order mark in front, which the window drops.
    const QByteArray utf8 = performance.notesText().toUtf8();
    return putField(out, utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

char* CsvLineFormatter::write(char* out, const Performance& p) const
{
    const RouteColumns& route = m_routes[m_slotOf[p.routeNumber]];
    out = putPadded(out, p.date.year, 4);
    *out++ = '-';
    out = putPadded(out, p.date.month, 2);
    *out++ = '-';
    out = putPadded(out, p.date.day, 2);
    *out++ = ',';
    out = put(out, route.text);
    *out++ = ',';
    out = putNumber(out, p.time.hours);
    *out++ = ':';
    out = putPadded(out, p.time.minutes, 2);
    *out++ = ':';
    out = putPadded(out, p.time.seconds, 2);
    *out++ = ',';
    out = writePace(out, route, p.time);
    *out++ = ',';
    if (p.effort < m_efforts.size())
        out = put(out, m_efforts[p.effort]);
    *out++ = ',';
    out = putNumber(out, p.temperature);
    *out++ = ',';
    out = putEntered(out, p.weight);
    *out++ = ',';
    out = putEntered(out, p.heartRate);
    *out++ = ',';
    out = writeNotes(out, p);
    return put(out, "\r\n", 2);
}
