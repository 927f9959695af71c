#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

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

/**
 * The whole contents of the file at `path`, read to its end. Raises CError naming `path` and
 * the system's reason when it cannot be opened or any read fails, even after part of it was
 * read: a caller never takes the part for the whole.
 */
QByteArray readWholeFile(const QString& path);

/** What writes a file's bytes to the device it is given; it raises CError when it fails. */
using Writer = std::function<void(QIODevice& out)>;

/**
 * Hands `write` a device on the open descriptor `fd`; a write that fails raises CError naming
 * `name` with the system's reason.
 */
void writeToDescriptor(int fd, const QString& name, const Writer& write);

/**
 * Writes a new version of the regular file `path` (or a new file): `write` fills a hidden file
 * beside it, which is flushed to disk, given the old file's permissions and only then renamed
 * over `path` and flushed into its directory. On a failure the hidden file is removed and
 * `path` is left as it was. Raises CError naming `path` and the system's reason.
 */
void replaceFile(const QString& path, const Writer& write);

/**
 * Writes to `path` as it is, for a device or a pipe, where a rename would put a regular file in
 * its place. Raises CError naming `path` when it cannot be opened, written or closed.
 */
void writeInPlace(const QString& path, const Writer& write);

} // namespace FileSystem
