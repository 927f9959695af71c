/*
 * Stores records of one fixed size back to back, so that record i starts at byte i * m_recordSize,
 * and the first byte of each is its status. open() locks the file before it may be emptied; after
 * that, operations take the mutex, check that the file is open or writable, and work at explicit
 * offsets, so no file position is shared. Methods ending in Locked, and the require checks, expect
 * the caller to hold the mutex. Writes that replace records note the old bytes first, so that a
 * failure halfway can be undone.
 */
#include "platform/recordfile.h"

#include "platform/cerror.h"
#include "platform/filesystem.h"
#include "platform/filetype.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool creates(RecordFile::OpenMode mode)
{
    return mode != RecordFile::OpenMode::OpenExisting;
}

/**
 * Opens `path`, creating it only when it is missing, and says whether it did: a file that was
 * created must be flushed into its directory.
 */
int openFile(const QByteArray& path, RecordFile::OpenMode mode, RecordFile::Access access, bool* created)
{
    // Without O_CREAT here, the first open cannot make a file unnoticed; only the exclusive create
    // below does, and its success proves that this call made the file.
    const int flags = (access == RecordFile::Access::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    *created = false;
    for (;;) {
        const int fd = ::open(path.constData(), flags);
        // Read-only access never creates, whatever the mode, so a missing file is then an error.
        if (fd >= 0 || errno != ENOENT || !creates(mode) || access == RecordFile::Access::ReadOnly)
            return fd;
        const int made = ::open(path.constData(), flags | O_CREAT | O_EXCL, 0666);
        if (made >= 0 || errno != EEXIST) {
            *created = made >= 0;
            return made;
        }
        // Another program created it in between: open that one.
    }
}

/** A lock on the open file description: a write lock conflicts with every other open of the
 * file, in this process too, a read lock only with write locks; the kernel drops it when the
 * process ends. */
bool lock(int fd, RecordFile::Access access)
{
    // Zeroed as a whole because an open file description lock requires l_pid to be 0. Start 0 with
    // length 0 covers the file to its end, however far it grows. F_OFD_SETLK does not wait: a
    // conflicting lock makes it fail at once.
    struct flock lock {};
    lock.l_type = access == RecordFile::Access::ReadOnly ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Returns false only for a read error. Reaching the end of the file is a success with *done below
// `size`, so callers must look at *done: asking for 300 bytes where 250 remain gives true and 250.
bool readFully(int fd, char* buffer, std::size_t size, off_t offset, std::size_t* done)
{
    *done = 0;
    while (*done < size) {
        const ssize_t n = ::pread(fd, buffer + *done, size - *done, offset + static_cast<off_t>(*done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        *done += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeFully(int fd, const char* buffer, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // No error is reported for a write that takes nothing, so errno is set here for the
        // caller, and the loop cannot spin forever.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// The record size must be at least 1, since record counts come from dividing by it.
RecordFile::RecordFile(std::size_t recordSize) : m_recordSize(recordSize) {}

RecordFile::~RecordFile()
{
    close();
}

void RecordFile::open(const QString& path, OpenMode mode, Access access)
{
    std::lock_guard guard(m_mutex);
    if (m_fd >= 0)
        throw CError(QStringLiteral("Could not open %1: another file is still open in its place").arg(path));
    // Checked before the file is touched, as emptying it needs a writable descriptor.
    if (mode == OpenMode::CreateOrReplace && access == Access::ReadOnly)
        throw CError(QStringLiteral("Could not open %1: a file opened read-only cannot be replaced").arg(path));
    const QByteArray native = QFile::encodeName(path);
    bool created = false;
    const int fd = openFile(native, mode, access, &created);
    if (fd < 0)
        throw CError::fromErrno(QStringLiteral("Could not open"), path, errno);
    if (!lock(fd, access)) {
        // close() may change errno, so the reason is saved first.
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES)
            throw CError(QStringLiteral("Could not open %1: the file is already open in Korvalo or another program")
                             .arg(path));
        throw CError::fromErrno(QStringLiteral("Could not lock"), path, error);
    }
    // Only now that the lock is held may an existing file be emptied.
    if (mode == OpenMode::CreateOrReplace && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        throw CError::fromErrno(QStringLiteral("Could not empty"), path, error);
    }
    // If the new name cannot be flushed, the empty file is removed again, and a failed open leaves
    // no new file behind.
    if (created) {
        try {
            FileSystem::syncDirectoryOf(path);
        } catch (const CError&) {
            ::close(fd);
            ::unlink(native.constData());
            throw;
        }
    }
    // The members are set only after every step has succeeded, so an exception above leaves this
    // object closed.
    m_fd = fd;
    m_readOnly = access == Access::ReadOnly;
    m_path = path;
    // Resolved now, so that a later change of the current directory does not make presence() look
    // at another file.
    m_absolutePath = QFileInfo(path).absoluteFilePath();
}

// Asks whether a write lock could be had, without taking it, so readers' locks count as well. The
// fresh open has its own file description: a lock held by this process through another open is
// seen too, and closing this one does not release it. A file that cannot be opened counts as not
// held.
bool RecordFile::isHeldElsewhere(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // When nothing conflicts, the kernel sets l_type to F_UNLCK; otherwise it describes the lock
    // in the way.
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

void RecordFile::close()
{
    std::lock_guard guard(m_mutex);
    // A second close does nothing, so the destructor may follow an explicit close().
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    // The path stays known, so that a reader still holding this file is told which file closed.
}

bool RecordFile::isOpen() const
{
    std::lock_guard guard(m_mutex);
    return m_fd >= 0;
}

bool RecordFile::isReadOnly() const
{
    std::lock_guard guard(m_mutex);
    return m_fd >= 0 && m_readOnly;
}

// Compares the open file with whatever its path names now, by device and inode. No links left, or
// a path that cannot be looked up, gives Deleted, also when the file was merely renamed. If
// another file was renamed over the path, the inodes differ and the result is Replaced.
RecordFile::Presence RecordFile::presence() const
{
    std::lock_guard guard(m_mutex);
    requireOpen("check");
    struct stat open {};
    if (::fstat(m_fd, &open) != 0)
        fail(QStringLiteral("Could not check"), errno);
    if (open.st_nlink == 0)
        return Presence::Deleted;
    struct stat named {};
    if (::stat(QFile::encodeName(m_absolutePath).constData(), &named) != 0)
        return Presence::Deleted;
    return named.st_dev == open.st_dev && named.st_ino == open.st_ino ? Presence::Named : Presence::Replaced;
}

bool RecordFile::isFileAt(const QString& path) const
{
    std::lock_guard guard(m_mutex);
    requireOpen("check");
    struct stat open {};
    if (::fstat(m_fd, &open) != 0)
        fail(QStringLiteral("Could not check"), errno);
    struct stat named {};
    return ::stat(QFile::encodeName(path).constData(), &named) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

QString RecordFile::path() const
{
    std::lock_guard guard(m_mutex);
    // Empty once the file is closed, unlike absolutePath(), which keeps the path of the last file
    // opened.
    return m_fd >= 0 ? m_path : QString();
}

QString RecordFile::absolutePath() const
{
    std::lock_guard guard(m_mutex);
    return m_absolutePath;
}

std::uint32_t RecordFile::count() const
{
    std::lock_guard guard(m_mutex);
    requireOpen("count");
    return countLocked();
}

std::uint64_t RecordFile::sizeInBytes() const
{
    std::lock_guard guard(m_mutex);
    requireOpen("size");
    return sizeLocked();
}

std::uint64_t RecordFile::sizeLocked() const
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        fail(QStringLiteral("Could not read the size of"), errno);
    return static_cast<std::uint64_t>(info.st_size);
}

std::uint32_t RecordFile::recordsIn(std::uint64_t bytes) const
{
    // Rounds down, so an incomplete record at the end is not counted: 250 bytes of 100-byte
    // records make 2. The cap keeps a huge file from wrapping around to a small count.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes / m_recordSize, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t RecordFile::countLocked() const
{
    return recordsIn(sizeLocked());
}

// Must not hold the mutex, because readMany() and path() take it themselves. An index past the
// end, or one at an incomplete last record, yields 0 records and raises the error.
void RecordFile::read(std::uint32_t index, char* record) const
{
    if (readMany(index, 1, record) != 1)
        throw CError(QStringLiteral("Could not read record %1 of %2: there is no such record").arg(index).arg(path()));
}

// Returns how many whole records were read, which is fewer than `wanted` at the end of the file
// and 0 beyond it. `records` must have room for all that were wanted; bytes of an incomplete
// record may land after the counted ones.
std::uint32_t RecordFile::readMany(std::uint32_t first, std::uint32_t wanted, char* records) const
{
    std::lock_guard guard(m_mutex);
    requireOpen("read");
    std::size_t done = 0;
    // Widened before the multiplication, which would overflow 32 bits for large files.
    const off_t offset = static_cast<off_t>(first) * static_cast<off_t>(m_recordSize);
    if (!readFully(m_fd, records, std::size_t{wanted} * m_recordSize, offset, &done))
        fail(QStringLiteral("Could not read"), errno);
    return static_cast<std::uint32_t>(done / m_recordSize);
}

void RecordFile::write(std::uint32_t index, const char* record, Sync sync)
{
    std::lock_guard guard(m_mutex);
    requireWritable("write");
    writeLocked(index, 1, record, sync);
}

void RecordFile::writeMany(std::uint32_t first, std::uint32_t n, const char* records, Sync sync)
{
    std::lock_guard guard(m_mutex);
    requireWritable("write");
    writeLocked(first, n, records, sync);
}

std::uint32_t RecordFile::append(const char* record)
{
    std::lock_guard guard(m_mutex);
    requireWritable("append");
    // Counted and written under one lock, so two threads cannot be given the same index.
    const std::uint32_t index = countLocked();
    // The cap of recordsIn() also ends up here, so an index at the limit means that no further
    // record can be numbered.
    if (index == std::numeric_limits<std::uint32_t>::max())
        throw CError(QStringLiteral("Could not add a record to %1: the file is full").arg(m_path));
    writeLocked(index, 1, record, Sync::Now);
    return index;
}

// Replaces records, extends the file, or does both, but leaves no gap: `index` may be at most the
// present count. With 10 records, writing 4 at index 8 replaces 2 and adds 2. If that fails, the
// file is cut back to its old size and records 8 and 9 are written back.
void RecordFile::writeLocked(std::uint32_t index, std::uint32_t n, const char* records, Sync sync)
{
    const std::uint64_t size = sizeLocked();
    const std::uint32_t existing = recordsIn(size);
    // This check also keeps existing - index below from wrapping around.
    if (index > existing || std::uint64_t{index} + n > std::numeric_limits<std::uint32_t>::max())
        throw CError(QStringLiteral("Could not write record %1 of %2: the file has only %3 records")
                         .arg(index).arg(m_path).arg(existing));
    const off_t offset = static_cast<off_t>(index) * static_cast<off_t>(m_recordSize);
    const std::size_t bytes = std::size_t{n} * m_recordSize;
    // What this write covers of the existing records, so that a failure can put it back.
    const std::size_t kept = std::size_t{std::min(n, existing - index)} * m_recordSize;
    std::vector<char> previous(kept);
    std::size_t done = 0;
    if (kept > 0 && !readFully(m_fd, previous.data(), kept, offset, &done))
        fail(QStringLiteral("Could not read"), errno);
    if (!writeFully(m_fd, records, bytes, offset)) {
        // The calls that undo the write may change errno, so the cause is saved before them.
        const int error = errno;
        // Never leave part of a record behind: cut the file back to its old size and put back what was there.
        if (kept < bytes)
            (void)::ftruncate(m_fd, static_cast<off_t>(size));
        if (kept > 0)
            (void)writeFully(m_fd, previous.data(), kept, offset);
        fail(QStringLiteral("Could not write to"), error);
    }
    // Otherwise the data may stay in the system's cache until a later flush, such as sync().
    if (sync == Sync::Now)
        syncLocked();
}

void RecordFile::markDeleted(std::uint32_t index)
{
    std::lock_guard guard(m_mutex);
    requireWritable("delete");
    if (index >= countLocked())
        throw CError(QStringLiteral("Could not delete record %1 of %2: there is no such record").arg(index).arg(m_path));
    // Only the status byte changes; the rest of the record stays in the file, and the records
    // after it keep their indexes.
    const char deleted = 1;
    if (!writeFully(m_fd, &deleted, 1, static_cast<off_t>(index) * static_cast<off_t>(m_recordSize)))
        fail(QStringLiteral("Could not write to"), errno);
    syncLocked();
}

RecordFile::StatusBytes RecordFile::writeStatus(std::uint32_t first, std::uint32_t n, unsigned char status)
{
    std::lock_guard guard(m_mutex);
    requireWritable("write");
    // Clips the range to the file: with 10 records, first 8 and n 5 end at 10. The 64-bit sum
    // cannot wrap, and a `first` beyond the end gives an empty range and an empty result.
    const auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{first} + n, countLocked()));
    return replaceStatusLocked(first, end, [status](std::size_t) { return status; });
}

void RecordFile::putBackStatus(std::uint32_t first, const StatusBytes& statuses)
{
    std::lock_guard guard(m_mutex);
    requireWritable("write");
    const auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{first} + statuses.size(), countLocked()));
    // Byte i belongs to record first + i, the same order in which writeStatus() returned the old
    // ones.
    replaceStatusLocked(first, end, [&statuses](std::size_t i) { return statuses[i]; });
}

// Sets the status of the records from `first` up to but not including `end`, and returns the old
// bytes. If a block or the final flush fails, the statuses noted so far are written back before
// the error is passed on.
RecordFile::StatusBytes RecordFile::replaceStatusLocked(std::uint32_t first, std::uint32_t end,
                                                        const std::function<unsigned char(std::size_t)>& statusOf)
{
    StatusBytes previous;
    if (first >= end)
        return previous;
    previous.reserve(end - first);
    try {
        writeStatusLocked(first, end, statusOf, &previous);
    } catch (const CError&) {
        // `previous` holds the bytes of every block read so far, the one whose write failed too.
        try {
            writeStatusLocked(first, first + static_cast<std::uint32_t>(previous.size()), [&previous](std::size_t i) { return previous[i]; },
                              nullptr);
        } catch (const CError&) {
            // The first failure is the one to report; a disk that fails again keeps what it took.
        }
        throw;
    }
    return previous;
}

// Reads a block, changes the first byte of each record and writes the block back, which takes far
// fewer system calls than one write per record. Since whole records are written back, the mutex
// must be held throughout, or a change made in between by another thread would be lost. The flush
// comes once, after the last block.
void RecordFile::writeStatusLocked(std::uint32_t first, std::uint32_t end, const std::function<unsigned char(std::size_t)>& statusOf,
                                   StatusBytes* previous)
{
    if (first >= end)
        return;
    std::vector<char> block(std::size_t{std::min(kBlockRecords, end - first)} * m_recordSize);
    for (std::uint32_t index = first; index < end;) {
        const std::uint32_t records = std::min(kBlockRecords, end - index);
        const std::size_t bytes = std::size_t{records} * m_recordSize;
        const off_t offset = static_cast<off_t>(index) * static_cast<off_t>(m_recordSize);
        std::size_t done = 0;
        if (!readFully(m_fd, block.data(), bytes, offset, &done))
            fail(QStringLiteral("Could not read"), errno);
        for (std::uint32_t i = 0; i < records; ++i) {
            char& status = block[std::size_t{i} * m_recordSize];
            // Noted before the block is written, so that the undo also covers a block that was
            // written in part. The undo itself passes null.
            if (previous)
                previous->push_back(static_cast<unsigned char>(status));
            // The function receives the distance from `first`, not the record's index: for first
            // 100, record 103 asks for 3.
            status = static_cast<char>(statusOf(index - first + i));
        }
        if (!writeFully(m_fd, block.data(), bytes, offset))
            fail(QStringLiteral("Could not write to"), errno);
        index += records;
    }
    syncLocked();
}

// Removes the records from `first` on, but only if the file ends between `first` and `end`. For
// 100-byte records, first 10 and end 12, a file of 1150 bytes is cut to 1000, while one of 1300
// bytes has grown past the expected tail and is left alone with false. A file of exactly 1000
// bytes needs no cut and gives true.
bool RecordFile::cutOffTail(std::uint32_t first, std::uint32_t end)
{
    std::lock_guard guard(m_mutex);
    requireWritable("cut back");
    const std::uint64_t size = sizeLocked();
    const std::uint64_t kept = std::uint64_t{first} * m_recordSize;
    if (size < kept || size > std::uint64_t{end} * m_recordSize)
        return false;
    if (size > kept && ::ftruncate(m_fd, static_cast<off_t>(kept)) != 0)
        fail(QStringLiteral("Could not cut back"), errno);
    syncLocked();
    return true;
}

// The count is taken once at the start, so records appended during the search are not looked for.
// After the first match `test` is not called again.
bool RecordFile::find(const std::function<bool(const char*)>& test) const
{
    bool found = false;
    forEachBlock(0, count(), [&](std::uint32_t, const char* records, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n && !found; ++i)
            found = test(records + std::size_t{i} * m_recordSize);
        return !found;
    });
    return found;
}

void RecordFile::sync()
{
    std::lock_guard guard(m_mutex);
    requireOpen("sync");
    syncLocked();
}

void RecordFile::syncLocked()
{
    if (::fdatasync(m_fd) != 0)
        fail(QStringLiteral("Could not write to"), errno);
}

void RecordFile::setType(const QString& mimeType)
{
    std::lock_guard guard(m_mutex);
    requireOpen("stamp");
    // Stamped through the descriptor, so the right file gets the type even if its path now names
    // another. A failure to stamp is not reported.
    stampFileType(m_fd, mimeType);
}

void RecordFile::requireOpen(const char* operation) const
{
    if (m_fd >= 0)
        return;
    // close() keeps the path, so an empty one means that no file was ever opened here.
    if (m_path.isEmpty())
        throw CError(QStringLiteral("Could not %1: no file is open").arg(QLatin1String(operation)));
    throw CError(QStringLiteral("Could not %1 %2: the file has been closed").arg(QLatin1String(operation), m_path));
}

void RecordFile::requireWritable(const char* operation) const
{
    requireOpen(operation);
    // Carries EBADF, the number the system itself gives for a write to a read-only descriptor, so
    // errorNumber() is not 0 for this refusal.
    if (m_readOnly)
        throw CError(QStringLiteral("Could not %1 %2: the file is open read-only").arg(QLatin1String(operation), m_path), EBADF);
}

void RecordFile::fail(const QString& what, int errorNumber) const
{
    throw CError::fromErrno(what, m_path, errorNumber);
}
