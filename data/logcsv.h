#pragma once

#include "data/performance.h"
#include "data/route.h"
#include "data/routetable.h"
#include "data/units.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class PerformancesFile;
class QIODevice;

/**
 * Performances as comma-separated values, one line each after a header line: date (ISO 8601),
 * route, distance, distance unit, time (h:mm:ss), pace as the route shows it, effort, temperature,
 * weight, heart rate, notes. UTF-8, fields quoted as RFC 4180 says when they must be.
 */
namespace LogCsv {

/** The header line's column names, in the order export writes them. */
QStringList columnNames();
/** One field as RFC 4180 writes it: quoted, with its quotes doubled, when it holds , " CR or LF. */
QByteArray quoted(const QString& field);
/** The line of `performance` (ending in CRLF); a route that is gone leaves its columns empty. */
QByteArray line(const Performance& performance, const std::optional<Route>& route, DistanceUnit distanceUnit);

/** Which records to write: every live one that `include` accepts (all when it is empty). */
using Filter = std::function<bool(const Performance&)>;
/** Writes the header and the lines of the live performances of `file` to `out`; raises CError. */
void write(QIODevice& out, const PerformancesFile& file, const RouteTable& routes, DistanceUnit distanceUnit,
           const Filter& include = {});

/** A line of an import, checked: its performance and the route it names. */
struct ImportRow {
    Performance performance;
    QString routeName;
    /** The distance the line gives, in the program's distance unit; for a route to be created. */
    std::optional<float> distance;
    int line = 0;
};

/** Why an import was refused: the line (1 is the header) and what is wrong on it. */
struct ImportError {
    int line = 0;
    QString what;

    /** "Line 7: the time 10:00:00 is over 9:59:59". */
    QString text() const;
};

struct ParsedImport {
    std::vector<ImportRow> rows;
    std::optional<ImportError> error;
};

/**
 * Reads and checks every line of `bytes`; the header names the columns in any order, unknown
 * columns are ignored. The first bad line stops the reading with its error. Lines end in CR LF,
 * LF or a lone CR, and each has as many fields as the header. A route that is not in `routes`
 * must come with a distance, in kilometres or miles (converted to `distanceUnit`). A route name
 * or notes that are not UTF-8 are read as Windows-1252. `progress` is told the bytes read so far
 * now and then, and the file's size once every line is read; it returns false to stop (the
 * result then has an error on line 0).
 */
ParsedImport parse(const QByteArray& bytes, const RouteTable& routes, DistanceUnit distanceUnit,
                   const std::function<bool(qint64)>& progress = {});

} // namespace LogCsv
