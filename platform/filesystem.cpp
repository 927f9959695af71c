#include "platform/filesystem.h"

#include "platform/cerror.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    if (::access(targetName.constData(), F_OK) == 0)
        failCopy(source, target, EEXIST);
    const Descriptor from(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0)
        failCopy(source, target, errno);
    const QFileInfo targetInfo(target);
    static std::atomic<unsigned> copies{0};
    const QByteArray hiddenName = QFile::encodeName(QStringLiteral("%1/.%2.%3-%4")
                                                        .arg(targetInfo.absolutePath(), targetInfo.fileName())
                                                        .arg(::getpid())
                                                        .arg(++copies));
    const Descriptor to(::open(hiddenName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (to.get() < 0)
        failCopy(source, target, errno);
    // link() never replaces an existing file, so a routes file that appeared meanwhile is kept.
    if (!copyBytes(from.get(), to.get()) || ::fdatasync(to.get()) != 0 || ::link(hiddenName.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(hiddenName.constData());
        failCopy(source, target, error);
    }
    ::unlink(hiddenName.constData());
    syncDirectoryOf(target);
}

} // namespace FileSystem
