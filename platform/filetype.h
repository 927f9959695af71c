#pragma once

#include <QString>

/** The desktop type of a performances file, as shown to the user and as a MIME type. */
inline constexpr char kPerformancesFileType[] = "Performances File";
inline constexpr char kPerformancesMimeType[] = "application/x-korvalo-performances";

/** Stamps `mimeType` on an open file as the freedesktop extended attribute; best effort, never fails. */
void stampFileType(int fd, const QString& mimeType);

/** The MIME type stamped on the file at `path`, or an empty string when it has none. */
QString readFileType(const QString& path);

/** Whether the file at `path` carries the type "Performances File". */
bool isPerformancesFile(const QString& path);
