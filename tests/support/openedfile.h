#pragma once

// Which file a descriptor is open on, for the reads and writes that tests interpose with LD_PRELOAD.

#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

/** Whether `fd` is open on the file whose real path is `target`. */
inline bool isOpenOn(int fd, const char* target)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char name[PATH_MAX];
    const ssize_t length = ::readlink(link, name, sizeof name - 1);
    if (length < 0)
        return false;
    name[length] = '\0';
    return std::strcmp(name, target) == 0;
}
