// A read() that fails part way, as a disk with a bad sector does, loaded with LD_PRELOAD into a
// child process of a test: the file named by KORVALO_FAIL_READ_PATH gives its first
// KORVALO_FAIL_READ_AFTER bytes, then every read of it fails with EIO. Every other read, and
// every read when the two are not set, goes to the C library untouched.

#include "openedfile.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/types.h>
#include <unistd.h>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);

char g_target[PATH_MAX];
long long g_failAfter = -1;

__attribute__((constructor)) void configure()
{
    const char* path = std::getenv("KORVALO_FAIL_READ_PATH");
    const char* after = std::getenv("KORVALO_FAIL_READ_AFTER");
    if (path && after && ::realpath(path, g_target))
        g_failAfter = std::atoll(after);
}

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    static const auto next = reinterpret_cast<ReadFunction>(::dlsym(RTLD_NEXT, "read"));
    if (g_failAfter >= 0 && isOpenOn(fd, g_target)) {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at >= g_failAfter) {
            errno = EIO;
            return -1;
        }
        count = std::min<size_t>(count, static_cast<size_t>(g_failAfter - at));
    }
    return next(fd, buffer, count);
}
