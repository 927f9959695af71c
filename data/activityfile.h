#pragma once

#include "data/activity.h"

#include <QString>
#include <QStringList>

/** A file of activities, read by the reader its ending names: .gpx, .tcx or .fit, in any case. */
namespace ActivityFile {

/** The endings of the files a folder is searched for, lower case. */
QStringList suffixes();
/** Whether `path` ends in one of them. */
bool hasActivitySuffix(const QString& path);
/**
 * Reads the file at `path`; a file that cannot be read gives the reason, never an exception.
 * Each activity names the file.
 */
ActivityFileResult read(const QString& path);

} // namespace ActivityFile
