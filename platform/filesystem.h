#pragma once

#include <QString>

#include <cstdint>

/** Whole-file operations that must survive a crash or a power cut. */
namespace FileSystem {

/**
 * Flushes the directory that holds `filePath`, so that a file just created or renamed there is
 * still named after a power cut. Raises CError when the directory cannot be flushed.
 */
void syncDirectoryOf(const QString& filePath);

/** How many directories syncDirectoryOf has flushed in this process, for the tests. */
std::uint64_t directorySyncCount();

/**
 * Copies `source` to `target`, which must not exist: the bytes go to a hidden file beside the
 * target first and are flushed, and only the whole copy is given the target's name, so a failure
 * or a crash never leaves a partial `target`. Raises CError naming both files.
 */
void copyToNewFile(const QString& source, const QString& target);

} // namespace FileSystem
