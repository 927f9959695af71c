#pragma once

#include <QDir>
#include <QTemporaryDir>

/**
 * The run's own directory on tmpfs (/dev/shm), where the sync that every save and export ends
 * with costs nothing, so that a benchmark measures the work and not the disk; in the system's
 * temporary directory where there is no /dev/shm.
 */
inline QTemporaryDir& tmpfsDirectory()
{
    static QTemporaryDir directory((QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
                                   + QStringLiteral("/korvalo-bench-XXXXXX"));
    return directory;
}
