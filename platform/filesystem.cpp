/*
 * Copies, reads and writes whole files through raw descriptors and turns failed system calls into
 * CError. copyToNewFile and replaceFile follow one pattern: fill a hidden file in the target's
 * folder, flush its data, give it the target's name, then flush the folder. That order matters,
 * because a name given before the flush could stand for incomplete data after a power cut. The
 * hidden file must lie in the same folder, since link() and rename() do not cross file systems.
 */
#include "platform/filesystem.h"

#include "platform/cerror.h"
#include "platform/descriptordevice.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileSystem {

namespace {

std::atomic<std::uint64_t> g_directorySyncs{0};

/** Closes a descriptor when it goes out of scope. */
class Descriptor final {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    /** Closes the descriptor now; false, with errno set, when the close reports an error. */
    bool close()
    {
        // Forgotten before the close, so that the destructor does not close the same number again,
        // even when this close reports an error.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

QString reason(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

[[noreturn]] void failCopy(const QString& source, const QString& target, int errorNumber)
{
    throw CError(QStringLiteral("Could not copy %1 to %2: %3").arg(source, target, reason(errorNumber)), errorNumber);
}

// Copies until read() reports the end. On false, errno holds the reason, which the caller must
// take before another system call changes it.
bool copyBytes(int from, int to)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // A write may take only part of the buffer: if 65536 bytes were read and 40000 written,
        // the next round writes the remaining 25536.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                if (put == 0)
                    errno = ENOSPC;
                return false;
            }
            done += put;
        }
    }
}

/** A name for a hidden file beside `target` that no other writer in this or another process uses. */
QByteArray hiddenNameBeside(const QString& target)
{
    // The process id keeps processes apart and the counter keeps calls apart: in process 70, the
    // first two names for /a/b.txt are /a/.b.txt.70-1 and /a/.b.txt.70-2.
    static std::atomic<unsigned> files{0};
    const QFileInfo info(target);
    return QFile::encodeName(QStringLiteral("%1/.%2.%3-%4").arg(info.absolutePath(), info.fileName()).arg(::getpid()).arg(++files));
}

[[noreturn]] void failWrite(const QString& path, int errorNumber)
{
    throw CError::fromErrno(QStringLiteral("Could not write"), path, errorNumber);
}

} // namespace

void syncDirectoryOf(const QString& filePath)
{
    const QString directory = QFileInfo(filePath).absolutePath();
    const Descriptor fd(::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        throw CError::fromErrno(QStringLiteral("Could not flush the directory"), directory, errno);
    ++g_directorySyncs;
}

std::uint64_t directorySyncCount()
{
    return g_directorySyncs.load();
}

void copyToNewFile(const QString& source, const QString& target)
{
    const QByteArray targetName = QFile::encodeName(target);
    // Refuses early, before any bytes are copied; the link() below still decides if the target
    // appears later.
    if (::access(targetName.constData(), F_OK) == 0)
        failCopy(source, target, EEXIST);
    const Descriptor from(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0)
        failCopy(source, target, errno);
    const QByteArray hiddenName = hiddenNameBeside(target);
    const Descriptor to(::open(hiddenName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    // Nothing is unlinked here: with O_EXCL, a file already under the hidden name was not made by
    // this call.
    if (to.get() < 0)
        failCopy(source, target, errno);
    // link() never replaces an existing file, so a routes file that appeared meanwhile is kept.
    if (!copyBytes(from.get(), to.get()) || ::fdatasync(to.get()) != 0 || ::link(hiddenName.constData(), targetName.constData()) != 0) {
        // Saved first, because unlink() may overwrite errno.
        const int error = errno;
        ::unlink(hiddenName.constData());
        failCopy(source, target, error);
    }
    ::unlink(hiddenName.constData());
    syncDirectoryOf(target);
}

QByteArray readWholeFile(const QString& path)
{
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throw CError::fromErrno(QStringLiteral("Could not read"), path, errno);
    constexpr qsizetype kChunk = 64 * 1024;
    QByteArray bytes;
    struct stat info {};
    // The size is only a hint for the allocation. The loop reads until read() returns 0, so a pipe
    // or a file that grows meanwhile is still read to its end.
    if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode))
        bytes.reserve(static_cast<qsizetype>(info.st_size) + 1);
    qsizetype size = 0;
    for (;;) {
        bytes.resize(size + kChunk);
        const ssize_t got = ::read(fd.get(), bytes.data() + size, kChunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw CError::fromErrno(QStringLiteral("Could not read"), path, errno);
        if (got == 0)
            break;
        size += got;
    }
    // Drops the unused part of the last chunk: for a 100-byte file the buffer has grown to 65636
    // bytes when the end is found, and is cut to 100.
    bytes.resize(size);
    return bytes;
}

void writeToDescriptor(int fd, const QString& name, const Writer& write)
{
    DescriptorDevice device(fd);
    try {
        write(device);
    } catch (const CError&) {
        // The writer's own error may lack the system's reason, so a number kept by the device
        // takes precedence. Errors that have nothing to do with the device pass through unchanged.
        if (device.errorNumber() != 0)
            failWrite(name, device.errorNumber());
        throw;
    }
}

void replaceFile(const QString& path, const Writer& write)
{
    const QByteArray hiddenName = hiddenNameBeside(path);
    Descriptor fd(::open(hiddenName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        failWrite(path, errno);
    try {
        struct stat old {};
        // When there is no old file, stat() fails and the new one keeps the mode from open(). The
        // mask keeps the permission, set-id and sticky bits and drops the file type.
        if (::stat(QFile::encodeName(path).constData(), &old) == 0 && ::fchmod(fd.get(), old.st_mode & 07777) != 0)
            failWrite(path, errno);
        writeToDescriptor(fd.get(), path, write);
        // The steps run from left to right and stop at the first failure, so the rename happens
        // only after a good flush and close, and errno belongs to the step that failed.
        if (::fdatasync(fd.get()) != 0 || !fd.close() || ::rename(hiddenName.constData(), QFile::encodeName(path).constData()) != 0)
            failWrite(path, errno);
    } catch (...) {
        ::unlink(hiddenName.constData());
        throw;
    }
    // Outside the try block, because after the rename there is no hidden file left to remove.
    syncDirectoryOf(path);
}

void writeInPlace(const QString& path, const Writer& write)
{
    // Without O_CREAT, a missing path is an error and no regular file is made in its place.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0)
        failWrite(path, errno);
    writeToDescriptor(fd.get(), path, write);
    if (!fd.close())
        failWrite(path, errno);
}

} // namespace FileSystem
