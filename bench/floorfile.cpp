/*
 * Maps a file read-only into memory and holds the mapping until the next read or destruction, so
 * pointers from data() last no longer than that.
 */
#include "floorfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& path, int errorNumber)
{
    throw std::runtime_error("cannot read " + path.toStdString() + ": " + std::strerror(errorNumber));
}

} // namespace

FloorFile::~FloorFile()
{
    unmap();
}

void FloorFile::unmap()
{
    if (m_bytes)
        ::munmap(const_cast<char*>(m_bytes), m_size);
    m_bytes = nullptr;
    m_size = 0;
}

void FloorFile::read(const QString& path)
{
    unmap();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        // Kept before close, which may overwrite errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        fail(path, error);
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    // mmap rejects a length of zero, so an empty file is a null pointer and size 0; MAP_POPULATE
    // brings the pages in here rather than at first touch.
    void* mapped = size == 0 ? nullptr : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    const int error = errno;
    ::close(fd);
    if (mapped == MAP_FAILED)
        fail(path, error);
    m_bytes = static_cast<const char*>(mapped);
    m_size = size;
}
