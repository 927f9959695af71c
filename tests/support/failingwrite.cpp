// A pwrite() that fails part way, as a disk with a bad sector does, loaded with LD_PRELOAD into a
// child process of a test. The child arms it itself, once it has made the change whose undo or
// redo is to fail: while KORVALO_FAIL_WRITE_PATH names a file and KORVALO_FAIL_WRITE_AT a byte
// offset, a write to that file stops short of the offset and a write from the offset on fails
// with EIO. Every other write goes to the C library untouched.

#include "openedfile.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/types.h>
#include <unistd.h>

namespace {

/** The offset from which writes to `fd` fail; -1 when they do not. Read afresh each time, as the child arms it late. */
long long failingOffset(int fd)
{
    const char* path = std::getenv("KORVALO_FAIL_WRITE_PATH");
    const char* at = std::getenv("KORVALO_FAIL_WRITE_AT");
    char target[PATH_MAX];
    if (!path || !at || !::realpath(path, target) || !isOpenOn(fd, target))
        return -1;
    return std::atoll(at);
}

template <typename Offset, typename Write>
ssize_t writeOrFail(Write next, int fd, const void* buffer, size_t count, Offset offset)
{
    const long long failAt = failingOffset(fd);
    if (failAt >= 0) {
        if (offset >= failAt) {
            errno = EIO;
            return -1;
        }
        count = std::min<size_t>(count, static_cast<size_t>(failAt - offset));
    }
    return next(fd, buffer, count, offset);
}

} // namespace

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    using WriteFunction = ssize_t (*)(int, const void*, size_t, off_t);
    static const auto next = reinterpret_cast<WriteFunction>(::dlsym(RTLD_NEXT, "pwrite"));
    return writeOrFail(next, fd, buffer, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    using WriteFunction = ssize_t (*)(int, const void*, size_t, off64_t);
    static const auto next = reinterpret_cast<WriteFunction>(::dlsym(RTLD_NEXT, "pwrite64"));
    return writeOrFail(next, fd, buffer, count, offset);
}
