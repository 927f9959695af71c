/*
 * Reads and writes a log of fixed-size records by passing encoded bytes to a RecordFile, which
 * does the file access. Single records go through a stack buffer, while searches, bulk reads and
 * copies walk the file in blocks and can stop early. Deletion is only a status byte, so indexes
 * stay valid and hidden records can be appended first and made live later with setLive.
 * putBackStatus takes the bytes setLive returned, with the same first index.
 */
#include "data/performancesfile.h"

#include "data/littleendian.h"
#include "platform/cerror.h"
#include "platform/filetype.h"

#include <QDir>
#include <QFile>

#include <algorithm>

PerformancesFile::PerformancesFile() : m_file(PerformanceRecord::kSize) {}

void PerformancesFile::open(const QString& path, RecordFile::OpenMode mode, RecordFile::Access access)
{
    // The type can be stamped only once the file is open, hence this order.
    openUnstamped(path, mode, access);
    stampType();
}

void PerformancesFile::openUnstamped(const QString& path, RecordFile::OpenMode mode, RecordFile::Access access)
{
    m_file.open(path, mode, access);
}

void PerformancesFile::stampType()
{
    m_file.setType(QString::fromLatin1(kPerformancesMimeType));
}

void PerformancesFile::close()
{
    m_file.close();
}

bool PerformancesFile::isOpen() const
{
    return m_file.isOpen();
}

bool PerformancesFile::isReadOnly() const
{
    return m_file.isReadOnly();
}

RecordFile::Presence PerformancesFile::presence() const
{
    return m_file.presence();
}

bool PerformancesFile::isFileAt(const QString& path) const
{
    return m_file.isFileAt(path);
}

QString PerformancesFile::path() const
{
    return m_file.path();
}

QString PerformancesFile::absolutePath() const
{
    return m_file.absolutePath();
}

std::uint32_t PerformancesFile::count() const
{
    return m_file.count();
}

Performance PerformancesFile::read(std::uint32_t index) const
{
    char record[PerformanceRecord::kSize];
    m_file.read(index, record);
    return Performance::decode(record);
}

void PerformancesFile::write(std::uint32_t index, const Performance& performance)
{
    char record[PerformanceRecord::kSize];
    performance.encode(record);
    m_file.write(index, record);
}

std::uint32_t PerformancesFile::append(const Performance& performance)
{
    char record[PerformanceRecord::kSize];
    performance.encode(record);
    return m_file.append(record);
}

void PerformancesFile::markDeleted(std::uint32_t index)
{
    m_file.markDeleted(index);
}

bool PerformancesFile::hasLiveRecord() const
{
    // Looks at the status byte alone, without decoding, so damaged records count as well.
    return m_file.find([](const char* record) {
        return static_cast<unsigned char>(record[PerformanceRecord::kStatus]) != PerformanceRecord::kDeleted;
    });
}

bool PerformancesFile::usesRoute(quint16 number) const
{
    // A range of one route; the excluded span 0 to 0 is empty, so no record is skipped for its
    // index.
    return findUserOfRoutes(number, 1, 0, 0).has_value();
}

std::optional<std::uint32_t> PerformancesFile::findUserOfRoutes(quint16 firstRoute, std::uint32_t routes, std::uint32_t first,
                                                                std::uint32_t end) const
{
    // A deleted record holds no route. A damaged one stays in the file as it is, and so must the
    // route it names: once the record is mended it is to find its route again.
    std::optional<std::uint32_t> user;
    m_file.forEachBlock(0, m_file.count(), [&](std::uint32_t firstIndex, const char* records, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* record = records + std::size_t{i} * PerformanceRecord::kSize;
            const std::uint32_t index = firstIndex + i;
            // Indexes first to end - 1 are skipped so that a caller can ask whether records other
            // than its own use the routes.
            if (static_cast<unsigned char>(record[PerformanceRecord::kStatus]) == PerformanceRecord::kDeleted || (index >= first && index < end))
                continue;
            const std::uint32_t route = LittleEndian::u16(record + PerformanceRecord::kRoute);
            // The first test keeps the unsigned subtraction from wrapping. With firstRoute 10 and
            // routes 3, route 12 gives 2 and matches, while 13 gives 3 and does not.
            if (route >= firstRoute && route - firstRoute < routes) {
                user = index;
                // Ends the whole pass, not just this block, so `user` keeps the lowest matching
                // index.
                return false;
            }
        }
        return true;
    });
    return user;
}

std::vector<Performance> PerformancesFile::readMany(std::uint32_t first, std::uint32_t n) const
{
    std::vector<Performance> performances;
    // Adds in 64 bits, since the sum can exceed 32: first 4294967290 plus n 10 would wrap to 4.
    // The result is then limited to the records that exist.
    const auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{first} + n, m_file.count()));
    // When first lies past the last record, end is below it, and the plain unsigned difference
    // would ask for a huge reservation.
    performances.reserve(end > first ? end - first : 0);
    m_file.forEachBlock(first, end, [&performances](std::uint32_t, const char* records, std::uint32_t got) {
        for (std::uint32_t i = 0; i < got; ++i)
            performances.push_back(Performance::decode(records + std::size_t{i} * PerformanceRecord::kSize));
        return true;
    });
    return performances;
}

void PerformancesFile::copyTo(const QString& target) const
{
    RecordFile copy(PerformanceRecord::kSize);
    // Stands outside the try, so a failed open throws without reaching the removal of the target
    // below.
    copy.open(target, RecordFile::OpenMode::CreateOrReplace);
    try {
        copy.setType(QString::fromLatin1(kPerformancesMimeType));
        m_file.forEachBlock(0, m_file.count(), [&copy](std::uint32_t first, const char* records, std::uint32_t n) {
            // Flushing is put off for each block and done once after the last, which spares a sync
            // per block.
            copy.writeMany(first, n, records, RecordFile::Sync::Later);
            return true;
        });
        // Belongs inside the try: a copy that could not be flushed is removed like one that could
        // not be written.
        copy.sync();
    } catch (const CError&) {
        // A copy that is not whole is no log: nobody must mistake it for one.
        copy.close();
        // Removed only after closing, because some platforms refuse to delete a file that is still
        // open.
        QFile::remove(target);
        throw;
    }
    copy.close();
}

QString PerformancesFile::untitledPath()
{
    // Without TMP the scratch log goes to the system's temporary directory, never to "/".
    const QString tmp = qEnvironmentVariable("TMP");
    return (tmp.isEmpty() ? QDir::tempPath() : tmp) + QStringLiteral("/lUntitld");
}

QString PerformancesFile::directoryPart(const QString& path)
{
    // Searches from the end for the last separator of either kind: "logs/run.dat" gives "logs".
    // The index is signed, so the loop ends for a path without one and for an empty path.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path.at(i) == QLatin1Char('/') || path.at(i) == QLatin1Char('\\'))
            return path.left(i);
    }
    return QStringLiteral(".");
}

std::uint32_t PerformancesFile::appendMany(const std::vector<Performance>& performances)
{
    return appendEncoded(performances, false);
}

std::uint32_t PerformancesFile::appendHidden(const std::vector<Performance>& performances)
{
    return appendEncoded(performances, true);
}

std::uint32_t PerformancesFile::appendEncoded(const std::vector<Performance>& performances, bool hidden)
{
    // All records are encoded into one buffer so that they reach the file in a single write.
    std::vector<char> bytes(performances.size() * PerformanceRecord::kSize);
    for (std::size_t i = 0; i < performances.size(); ++i) {
        char* record = bytes.data() + i * PerformanceRecord::kSize;
        performances[i].encode(record);
        // Set after encode, which has just stored the performance's own status here; the caller's
        // performances stay unchanged.
        if (hidden)
            record[PerformanceRecord::kStatus] = static_cast<char>(PerformanceRecord::kDeleted);
    }
    // Taken before the write, which makes the count grow. For an empty list nothing is written,
    // and the result is the index the next record would get.
    const std::uint32_t first = m_file.count();
    if (!performances.empty())
        m_file.writeMany(first, static_cast<std::uint32_t>(performances.size()), bytes.data());
    return first;
}

RecordFile::StatusBytes PerformancesFile::setLive(std::uint32_t first, std::uint32_t n, bool live)
{
    return m_file.writeStatus(first, n, live ? 0 : PerformanceRecord::kDeleted);
}

void PerformancesFile::putBackStatus(std::uint32_t first, const RecordFile::StatusBytes& statuses)
{
    m_file.putBackStatus(first, statuses);
}

bool PerformancesFile::cutOffTail(std::uint32_t first, std::uint32_t end)
{
    return m_file.cutOffTail(first, end);
}
