/*
 * Passes each block straight to write(2), repeating the call until the whole block is taken or an
 * error ends it. Opening unbuffered means that a failure shows up in the very write that caused
 * it.
 */
#include "platform/descriptordevice.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

DescriptorDevice::DescriptorDevice(int fd, QObject* parent) : QIODevice(parent), m_fd(fd)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 DescriptorDevice::readData(char*, qint64)
{
    return -1;
}

qint64 DescriptorDevice::writeData(const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, static_cast<std::size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing sets no errno, so ENOSPC stands for it.
        if (n <= 0) {
            m_errorNumber = n == 0 ? ENOSPC : errno;
            setErrorString(QString::fromLocal8Bit(std::strerror(m_errorNumber)));
            return -1;
        }
        done += n;
    }
    return done;
}
