#pragma once

#include "data/logcsv.h"
#include "data/units.h"

#include <QString>

#include <cstdint>

class PerformancesFile;
class RouteTable;

/** A log's performances as comma-separated values (see LogCsv) in a file or on standard output. */
namespace LogExport {

/**
 * Writes to a temporary file beside `path` and renames it into place, flushed into its
 * directory, so that a failed export leaves any earlier file whole. A target that is no regular
 * file (a device, a pipe) is written as it is, since a rename would put a file in its place.
 * Refuses to write over the log itself. Raises CError naming the file and the reason.
 */
void writeFile(const QString& path, const PerformancesFile& file, const RouteTable& routes, DistanceUnit distanceUnit,
               const LogCsv::Filter& include = {});

/**
 * `korvalo --export-csv`: the whole log at `logPath` with the routes of its directory, to
 * standard output when `target` is empty, else to the file `target`; returns how many damaged
 * records it left out. The log and its routes are only read, under a shared lock: nothing is
 * created, stamped or changed. Raises ForeignFileError when the file is no log, CError when it
 * cannot be read (a running Korvalo holds it, or a crash cut an import short in its last step) or
 * the CSV cannot be written.
 */
std::uint32_t exportLog(const QString& logPath, const QString& target, DistanceUnit distanceUnit);

} // namespace LogExport
