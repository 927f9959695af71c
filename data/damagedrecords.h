#pragma once

#include <QString>

#include <cstdint>

/**
 * What the user is told, once, of the live records of a log that cannot be performances and
 * were left out: the window says it when it loads the log, the export when it has written it.
 */
inline QString damagedRecordsText(std::uint32_t damaged)
{
    return damaged == 1
        ? QStringLiteral("1 record of this log is damaged and has been left out. It stays in the file as it is.")
        : QStringLiteral("%1 records of this log are damaged and have been left out. They stay in the file as they are.").arg(damaged);
}
