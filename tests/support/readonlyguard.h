#pragma once

// Makes a file or a folder read-only for a test, in a way that also holds for root.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

/**
 * Makes `path` read-only for the life of the object: with its permission bits for an ordinary
 * user, with the immutable attribute for root, whom permission bits do not stop. isValid() is
 * false where neither can be had (root on a file system without the attribute): skip the test.
 */
class ReadOnlyGuard final {
public:
    explicit ReadOnlyGuard(const QString& path) : m_path(path), m_permissions(QFile::permissions(path))
    {
        if (::geteuid() != 0) {
            m_valid = QFile::setPermissions(path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
            m_byPermissions = m_valid;
            return;
        }
        m_valid = setImmutable(true);
    }

    ~ReadOnlyGuard()
    {
        if (!m_valid)
            return;
        if (m_byPermissions)
            QFile::setPermissions(m_path, m_permissions);
        else
            setImmutable(false);
    }

    ReadOnlyGuard(const ReadOnlyGuard&) = delete;
    ReadOnlyGuard& operator=(const ReadOnlyGuard&) = delete;

    bool isValid() const { return m_valid; }
    /** Why the test cannot run, for QSKIP. */
    static const char* skipReason() { return "running as root on a file system without the immutable attribute: nothing can be made read-only"; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_path;
    QFile::Permissions m_permissions;
    bool m_valid = false;
    bool m_byPermissions = false;
};
