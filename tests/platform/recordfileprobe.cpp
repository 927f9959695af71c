// Opens a record file from a process of its own, for the tests of exclusive locking and of
// file permissions.
//
//   recordfileprobe PATH MODE [hold] [unprivileged] [read-only]
//
// MODE is open-or-create, open-existing or create-or-replace. "hold" keeps the file open, prints
// "held" and waits until its standard input ends. "unprivileged" first gives up root (to user and
// group 65534), so that permission bits apply. "read-only" opens for reading under a shared
// lock. Exit status: 0 the file opened, 1 the open raised
// CError (its text on standard output), 2 bad usage or privileges that could not be dropped.

#include "platform/cerror.h"
#include "platform/recordfile.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

constexpr std::size_t kRecordSize = 118;

std::optional<RecordFile::OpenMode> modeNamed(const char* name)
{
    if (std::strcmp(name, "open-or-create") == 0)
        return RecordFile::OpenMode::OpenOrCreate;
    if (std::strcmp(name, "open-existing") == 0)
        return RecordFile::OpenMode::OpenExisting;
    if (std::strcmp(name, "create-or-replace") == 0)
        return RecordFile::OpenMode::CreateOrReplace;
    return std::nullopt;
}

bool dropRoot()
{
    if (::geteuid() != 0)
        return true;
    return ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::geteuid() == 65534;
}

void waitForEndOfInput()
{
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::optional<RecordFile::OpenMode> mode = modeNamed(argv[2]);
    if (!mode)
        return 2;
    bool hold = false;
    RecordFile::Access access = RecordFile::Access::ReadWrite;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "hold") == 0)
            hold = true;
        else if (std::strcmp(argv[i], "read-only") == 0)
            access = RecordFile::Access::ReadOnly;
        else if (std::strcmp(argv[i], "unprivileged") != 0 || !dropRoot())
            return 2;
    }
    RecordFile file(kRecordSize);
    try {
        file.open(QString::fromLocal8Bit(argv[1]), *mode, access);
    } catch (const CError& error) {
        std::fputs(error.what(), stdout);
        return 1;
    }
    if (hold) {
        std::fputs("held\n", stdout);
        std::fflush(stdout);
        waitForEndOfInput();
    }
    return 0;
}
