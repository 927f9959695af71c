/*
 * Converts the intent record between its struct and its bytes, and reads, replaces and removes its
 * file. Reading tells two cases apart: a missing or malformed record gives none, while any other
 * read failure is raised, so that a caller does not take an unreadable record for an absent one.
 */
#include "data/importintent.h"

#include "data/littleendian.h"
#include "platform/cerror.h"
#include "platform/filesystem.h"

#include <QFile>
#include <QIODevice>

#include <cerrno>
#include <cstdio>
#include <cstring>

QString ImportIntent::pathFor(const QString& logPath)
{
    return logPath + QStringLiteral("-import");
}

std::optional<ImportIntent> ImportIntent::read(const QString& path)
{
    try {
        return decode(FileSystem::readWholeFile(path));
    } catch (const CError& error) {
        if (error.errorNumber() == ENOENT)
            return std::nullopt;
        throw;
    }
}

void ImportIntent::write(const QString& path, const ImportIntent& intent)
{
    const QByteArray bytes = intent.encode();
    FileSystem::replaceFile(path, [&bytes, &path](QIODevice& out) {
        // A short write must raise here too, or a truncated record could pass for a complete one.
        if (out.write(bytes) != bytes.size())
            throw CError(QStringLiteral("Could not write %1: %2").arg(path, out.errorString()));
    });
}

void ImportIntent::remove(const QString& path)
{
    // A file that is already gone counts as removed, so a removal can be repeated; the directory
    // is flushed in either case.
    if (std::remove(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw CError::fromErrno(QStringLiteral("Could not remove"), path, errno);
    FileSystem::syncDirectoryOf(path);
}

QByteArray ImportIntent::encode() const
{
    using namespace IntentLayout;
    const QByteArray path = routesPath.toUtf8();
    // Filling with zeros also sets the three reserved bytes after the state, which nothing below
    // writes.
    QByteArray bytes(static_cast<qsizetype>(kHeaderSize), '\0');
    std::memcpy(bytes.data(), kMagic, kMagicSize);
    char* p = bytes.data();
    LittleEndian::putU8(p + kState, static_cast<quint8>(state));
    LittleEndian::putU32(p + kLogFirst, logFirst);
    LittleEndian::putU32(p + kLogCount, logCount);
    LittleEndian::putU32(p + kRoutesFirst, routesFirst);
    LittleEndian::putU32(p + kRoutesCount, routesCount);
    // The length counts UTF-8 bytes, not characters, because decode() compares it with the file's
    // size.
    LittleEndian::putU32(p + kPathSize, static_cast<quint32>(path.size()));
    return bytes + path;
}

std::optional<ImportIntent> ImportIntent::decode(const QByteArray& bytes)
{
    using namespace IntentLayout;
    // The size is tested first, so the comparison and the fixed-offset reads below stay inside the
    // bytes; it also keeps the subtraction below from wrapping.
    if (static_cast<std::size_t>(bytes.size()) < kHeaderSize || std::memcmp(bytes.constData(), kMagic, kMagicSize) != 0)
        return std::nullopt;
    const char* p = bytes.constData();
    const quint8 state = LittleEndian::u8(p + kState);
    const quint32 pathSize = LittleEndian::u32(p + kPathSize);
    // The path must fill the rest exactly: a path size of 20 needs 52 bytes in all, and one more
    // or less gives none.
    if (state > static_cast<quint8>(State::Committed) || static_cast<std::size_t>(bytes.size()) - kHeaderSize != pathSize)
        return std::nullopt;
    return ImportIntent{.state = static_cast<State>(state),
                        .logFirst = LittleEndian::u32(p + kLogFirst),
                        .logCount = LittleEndian::u32(p + kLogCount),
                        .routesFirst = LittleEndian::u32(p + kRoutesFirst),
                        .routesCount = LittleEndian::u32(p + kRoutesCount),
                        .routesPath = QString::fromUtf8(bytes.mid(static_cast<qsizetype>(kHeaderSize)))};
}
