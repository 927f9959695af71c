/*
 * Reads and writes route records by number on top of a RecordFile whose record size is
 * RouteLayout::kSize. Records pass through RouteRecord::decode on the way in and encode on the way
 * out, and a record's position in the file is its route number. Because that number has 16 bits,
 * both ways of appending call requireRoomFor before they touch the file. Several routes can be
 * added in two steps: appendHidden writes them as deleted, and setLive then makes them visible
 * together.
 */
#include "data/routesfile.h"

#include "platform/cerror.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>


RoutesFile::RoutesFile(const QString& path, RecordFile::OpenMode mode, RecordFile::Access access) : m_file(RouteLayout::kSize)
{
    m_file.open(path, mode, access);
}

namespace {

// Tells a lack of permission or a read-only file system from other failures, so that readRoutes
// falls back in those cases alone and passes the rest on.
bool isRefusal(const CError& error)
{
    return error.errorNumber() == EACCES || error.errorNumber() == EROFS || error.errorNumber() == EPERM;
}

std::vector<Route> routesOf(const RoutesFile& file)
{
    std::vector<Route> routes;
    file.forEachLive([&routes](quint16 number, const RouteRecord& record) { routes.push_back(Route::fromRecord(record, number)); });
    return routes;
}

} // namespace

std::vector<Route> RoutesFile::readRoutes(const QString& path)
{
    // The first attempt opens for reading and writing and may create the file. After a refusal, a
    // path that does not exist means the file could not be created, which counts as no routes; a
    // file that does exist is opened again read-only.
    try {
        return routesOf(RoutesFile(path));
    } catch (const CError& error) {
        if (!isRefusal(error))
            throw;
    }
    if (!QFileInfo::exists(path))
        return {};
    return routesOf(RoutesFile(path, RecordFile::OpenMode::OpenExisting, RecordFile::Access::ReadOnly));
}

QString RoutesFile::currentPath()
{
    return QDir::current().absoluteFilePath(QString::fromLatin1(kFileName));
}

std::uint32_t RoutesFile::count() const
{
    // The cap keeps the numbers forEachLive hands out within 0 to 65,535, so its cast to quint16
    // loses nothing.
    return std::min(m_file.count(), kMaxRoutes);
}

void RoutesFile::forEachLive(const std::function<void(quint16, const RouteRecord&)>& visit) const
{
    m_file.forEachBlock(0, count(), [&visit](std::uint32_t first, const char* records, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const RouteRecord record = RouteRecord::decode(records + std::size_t{i} * RouteLayout::kSize);
            if (!record.isDeleted())
                visit(static_cast<quint16>(first + i), record);
        }
        return true;
    });
}

bool RoutesFile::hasName(const QString& name) const
{
    // Putting the name through a blank record applies the same encoding and the same cut to the
    // field's width as saving it would, so a name too long for the field is compared in its cut
    // form.
    RouteRecord stored;
    stored.setNameText(name);
    return hasNameBytes(stored.nameBytes());
}

bool RoutesFile::hasNameBytes(const QByteArray& nameBytes) const
{
    // Compared as stored, not as decoded: bytes that do not decode would all read alike.
    return m_file.find([&nameBytes](const char* record) {
        const RouteRecord candidate = RouteRecord::decode(record);
        return !candidate.isDeleted() && candidate.nameBytes() == nameBytes;
    });
}

void RoutesFile::write(quint16 number, const RouteRecord& record)
{
    char bytes[RouteLayout::kSize];
    record.encode(bytes);
    m_file.write(number, bytes);
}

void RoutesFile::requireRoomFor(std::uint32_t n) const
{
    // A number past 65,535 would wrap onto route 0 and take over its performances.
    const std::uint32_t count = m_file.count();
    if (count >= kMaxRoutes)
        throw CError(QStringLiteral("Could not add a route to %1: it already holds %2 routes, the most a routes file can number")
                         .arg(m_file.path()).arg(kMaxRoutes));
    // Subtracting cannot wrap, because the check above leaves `count` below kMaxRoutes, whereas
    // count + n could overflow 32 bits. With 65,530 routes in the file, 6 more fit and 7 raise the
    // error.
    if (n > kMaxRoutes - count)
        throw CError(QStringLiteral("Could not add %1 routes to %2: it holds %3 routes and can number only %4")
                         .arg(n).arg(m_file.path()).arg(count).arg(kMaxRoutes));
}

quint16 RoutesFile::append(const RouteRecord& record)
{
    requireRoomFor(1);
    char bytes[RouteLayout::kSize];
    record.encode(bytes);
    return static_cast<quint16>(m_file.append(bytes));
}

std::uint32_t RoutesFile::recordCount() const
{
    return m_file.count();
}

quint16 RoutesFile::appendHidden(const std::vector<RouteRecord>& records)
{
    // The size is capped at 65,537 before it is narrowed to 32 bits. That is still one more than a
    // file can number, so an oversized list is refused instead of wrapping to a small count.
    requireRoomFor(static_cast<std::uint32_t>(std::min<std::size_t>(records.size(), kMaxRoutes + 1)));
    const std::uint32_t first = m_file.count();
    std::vector<char> bytes(records.size() * RouteLayout::kSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        char* record = bytes.data() + i * RouteLayout::kSize;
        records[i].encode(record);
        // Set after encode, which has just written the record's own status here; the caller's
        // records stay as they were.
        record[RouteLayout::kStatus] = static_cast<char>(RouteLayout::kDeleted);
    }
    if (!records.empty())
        m_file.writeMany(first, static_cast<std::uint32_t>(records.size()), bytes.data());
    // The room check leaves `first` at 65,535 or less even for an empty list, so the cast keeps
    // its value.
    return static_cast<quint16>(first);
}

RecordFile::StatusBytes RoutesFile::setLive(std::uint32_t first, std::uint32_t n, bool live)
{
    return m_file.writeStatus(first, n, live ? 0 : RouteLayout::kDeleted);
}

void RoutesFile::putBackStatus(std::uint32_t first, const RecordFile::StatusBytes& statuses)
{
    m_file.putBackStatus(first, statuses);
}

bool RoutesFile::cutOffTail(std::uint32_t first, std::uint32_t end)
{
    return m_file.cutOffTail(first, end);
}

void RoutesFile::markDeleted(quint16 number)
{
    m_file.markDeleted(number);
}

RouteRecord RoutesFile::read(quint16 number) const
{
    char bytes[RouteLayout::kSize];
    m_file.read(number, bytes);
    return RouteRecord::decode(bytes);
}
