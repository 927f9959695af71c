#pragma once

#include "data/performance.h"
#include "data/route.h"
#include "data/units.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/**
 * The lines of a CSV export (see LogCsv), formatted straight into a byte buffer: no text object
 * per field, numbers written with std::to_chars (so always as in the C locale, whatever the
 * desktop's), and the columns of each route made once for the whole export from the texts the
 * window shows (Formats::distanceText, Units::distanceUnitName), so a log of a million lines is
 * written at the speed of its bytes.
 */
class CsvLineFormatter final {
public:
    /** Lines over `routes`, with route distances taken to be in `distanceUnit`. */
    CsvLineFormatter(const std::vector<Route>& routes, DistanceUnit distanceUnit);

    /** The most bytes a line can take over these routes. */
    std::size_t longestLine() const { return m_longestLine; }

    /**
     * Writes the line of `performance`, ending in CRLF, at `out`, which has room for longestLine()
     * bytes, and returns the end of what it wrote. A route that is not in the table leaves its
     * columns empty.
     */
    char* write(char* out, const Performance& performance) const;

private:
    /** How a route's pace is worked out; None for a pace unit the program does not know. */
    enum class Pace : quint8 { None, Speed, PerUnit };

    struct RouteColumns {
        /** "name,distance,unit" as the line writes them. */
        QByteArray text;
        Pace pace = Pace::None;
        /** The route's distance in the unit of its pace. */
        float paceDistance = 0.0f;
    };

    static RouteColumns columnsOf(const Route& route, DistanceUnit distanceUnit);
    static char* writePace(char* out, const RouteColumns& route, const ElapsedTime& time);
    static char* writeNotes(char* out, const Performance& performance);

    std::vector<RouteColumns> m_routes;
    /** Which of m_routes each route number has; kNoRoute for a number that names none. */
    std::vector<std::uint32_t> m_slotOf;
    std::array<QByteArray, 5> m_efforts;
    std::size_t m_longestLine = 0;
};
