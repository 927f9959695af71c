/*
 * Keeps a file's MIME type in an extended attribute, so the type travels with the file's inode and
 * not with its name.
 */
#include "platform/filetype.h"

#include <QFile>

#include <array>
#include <sys/xattr.h>

namespace {
constexpr char kTypeAttribute[] = "user.mime_type";
}

void stampFileType(int fd, const QString& mimeType)
{
    const QByteArray value = mimeType.toUtf8();
    // A file system without user attributes must not make a log unopenable.
    (void)::fsetxattr(fd, kTypeAttribute, value.constData(), static_cast<size_t>(value.size()), 0);
}

QString readFileType(const QString& path)
{
    std::array<char, 256> value{};
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), kTypeAttribute, value.data(), value.size());
    // A missing attribute, an unreadable file and a value longer than the 256-byte buffer, which
    // getxattr() refuses, all read as no type.
    if (size <= 0)
        return {};
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(size));
}

bool isPerformancesFile(const QString& path)
{
    return readFileType(path) == QLatin1String(kPerformancesMimeType);
}
