/*
 * Gathers performances and routes in memory and turns them into the bytes of two files. The
 * adding, marking and tail calls only change members and return the log for chaining; encoding
 * waits until bytes are asked for. Lookup by index takes the generator's records first and the
 * listed ones after them. The byte builders go through that same lookup, so a deletion mark shows
 * alike in a record read back and in the file. A folder that cannot be made or a file that cannot
 * be written throws std::runtime_error.
 */
#include "testlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace {

/** Unbuffered: each writeAll is one call to the system. */
void openForWriting(QFile& file)
{
    // Truncate drops what a longer earlier file held, so no old records are left behind the new
    // ones.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw std::runtime_error("cannot write " + file.fileName().toStdString() + ": " + file.errorString().toStdString());
}

void writeAll(QFile& file, const QByteArray& bytes)
{
    // A failed write returns -1 and a partial one a smaller count; both differ from the size and
    // throw, so a file cut short never passes for a finished log.
    if (file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + file.fileName().toStdString() + ": " + file.errorString().toStdString());
}

} // namespace

Performance TestLog::PerformanceFields::record() const
{
    Performance p;
    p.status = status;
    p.date = date;
    p.routeNumber = route;
    p.time = time;
    p.setNotesText(notes);
    p.effort = effort;
    p.temperature = temperature;
    p.weight = weight;
    p.heartRate = heartRate;
    return p;
}

RouteRecord TestLog::RouteFields::record() const
{
    RouteRecord r;
    r.status = status;
    r.setNameText(name);
    r.distance = distance;
    r.rating = rating;
    r.setDescriptionText(description);
    r.paceUnits = paceUnits;
    return r;
}

TestLog::TestLog(const LogGenerator& generator)
    : m_generator(generator)
{
}

TestLog& TestLog::add(const Performance& performance)
{
    m_performances.push_back(performance);
    return *this;
}

TestLog& TestLog::add(const PerformanceFields& fields)
{
    return add(fields.record());
}

TestLog& TestLog::addRoute(const RouteRecord& route)
{
    m_routes.push_back(route);
    return *this;
}

TestLog& TestLog::addRoute(const RouteFields& fields)
{
    return addRoute(fields.record());
}

TestLog& TestLog::markDeleted(std::initializer_list<std::uint32_t> indexes)
{
    // The indexes are kept unchecked and looked up when a record is read. A mark may therefore
    // come before its record is added, a repeated one changes nothing, and one past the end
    // matches no record.
    m_deleted.insert(m_deleted.end(), indexes);
    return *this;
}

TestLog& TestLog::withTail(const QByteArray& bytes)
{
    m_tail = bytes;
    return *this;
}

std::uint32_t TestLog::generatedPerformances() const
{
    return m_generator ? m_generator->records : 0;
}

std::size_t TestLog::generatedRoutes() const
{
    return m_generator ? m_generator->routes : 0;
}

std::uint32_t TestLog::performanceCount() const
{
    return generatedPerformances() + static_cast<std::uint32_t>(m_performances.size());
}

Performance TestLog::performance(std::uint32_t index) const
{
    const std::uint32_t generated = generatedPerformances();
    // With 100 generated records, index 99 comes from the generator and index 100 is
    // m_performances.at(0). An index past the last listed record throws std::out_of_range.
    Performance p = index < generated ? m_generator->performance(index) : m_performances.at(index - generated);
    // The mark changes only the copy that is returned; the listed record keeps its own status.
    if (std::find(m_deleted.begin(), m_deleted.end(), index) != m_deleted.end())
        p.status = PerformanceRecord::kDeleted;
    return p;
}

std::size_t TestLog::routeCount() const
{
    return generatedRoutes() + m_routes.size();
}

RouteRecord TestLog::route(std::size_t number) const
{
    const std::size_t generated = generatedRoutes();
    return number < generated ? m_generator->route(static_cast<quint16>(number)) : m_routes.at(number - generated);
}

QByteArray TestLog::performancesBytes(std::uint32_t first, std::uint32_t count) const
{
    QByteArray bytes(qsizetype{count} * qsizetype{PerformanceRecord::kSize}, '\0');
    // Offsets count from `first`, not from the start of the log: at 118 bytes a record, the third
    // one asked for is encoded at byte 236.
    for (std::uint32_t i = 0; i < count; ++i)
        performance(first + i).encode(bytes.data() + qsizetype{i} * qsizetype{PerformanceRecord::kSize});
    return bytes;
}

QByteArray TestLog::performancesBytes() const
{
    // The tail is outside performanceCount(), so no index reaches it. A log with no records gives
    // the tail alone.
    return performancesBytes(0, performanceCount()) + m_tail;
}

QByteArray TestLog::routesBytes() const
{
    QByteArray bytes(qsizetype(routeCount()) * qsizetype{RouteLayout::kSize}, '\0');
    for (std::size_t number = 0; number < routeCount(); ++number)
        route(number).encode(bytes.data() + qsizetype(number) * qsizetype{RouteLayout::kSize});
    return bytes;
}

QString TestLog::write(const QString& logPath) const
{
    // A bare file name resolves against the current directory, so routes.dat still lands beside
    // the log.
    const QString directory = QFileInfo(logPath).absolutePath();
    if (!QDir().mkpath(directory))
        throw std::runtime_error("cannot make " + directory.toStdString());
    // Routes go first: if they fail, the exception leaves the performances file untouched.
    writeRoutes(directory);
    return writePerformances(logPath);
}

QString TestLog::writePerformances(const QString& path) const
{
    QFile file(path);
    openForWriting(file);
    // The whole file in one call to the system, however large (a million records are 118 MB), so
    // that every benchmark reads a log laid out as one write leaves it, never one built piecemeal.
    writeAll(file, performancesBytes());
    return path;
}

QString TestLog::writeRoutes(const QString& directory) const
{
    const QString path = QDir(directory).filePath(QStringLiteral("routes.dat"));
    QFile file(path);
    openForWriting(file);
    writeAll(file, routesBytes());
    return path;
}

QByteArray TestLog::encoded(const Performance& performance)
{
    QByteArray bytes(PerformanceRecord::kSize, '\0');
    performance.encode(bytes.data());
    return bytes;
}

QByteArray TestLog::encoded(const RouteRecord& route)
{
    QByteArray bytes(RouteLayout::kSize, '\0');
    route.encode(bytes.data());
    return bytes;
}
