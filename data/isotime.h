#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

/** The ISO 8601 times of GPX and TCX files: 2026-03-12T07:00:00Z, with fractions or an offset. */
namespace IsoTime {

/**
 * Milliseconds since 1970-01-01T00:00:00Z of "yyyy-mm-ddThh:mm:ss[.fff][Z|+hh:mm|-hhmm]"; a time
 * without an offset is UTC, as both formats say. None for anything else. Written out by hand,
 * since a track has a time a second and a general parser costs more than the rest of its point.
 */
std::optional<qint64> utcMilliseconds(QStringView text);

} // namespace IsoTime
