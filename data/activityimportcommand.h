#pragma once

#include "data/units.h"

#include <QStringList>

class QTextStream;

/**
 * `korvalo --import-activities LOG PATH...`: the activities of the files and folders named put
 * into the log without a window. Each goes onto the route nearest its distance within 3 %, or
 * onto a new route; those already in the log are skipped. One line is printed an activity (or a
 * file that gave none) and a summary; the exit status is 0 when every file was read, 1 otherwise,
 * 2 for a wrong call. A log that Korvalo holds open is left alone.
 */
namespace ActivityImportCommand {

/** The program's entry for the command: argv[1] is "--import-activities". */
int main(int argc, char* argv[]);
/** Imports the files and folders `paths` into the log at `logPath`; returns the exit status. */
int run(const QString& logPath, const QStringList& paths, DistanceUnit unit, QTextStream& out, QTextStream& err);

} // namespace ActivityImportCommand
