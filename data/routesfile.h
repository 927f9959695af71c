#pragma once

#include "data/route.h"
#include "data/routerecord.h"
#include "platform/recordfile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

/**
 * The routes file of a directory, "routes.dat": consecutive 124-byte route records. It is not
 * kept open; each use opens it (creating it empty when missing) and closes it again.
 */
class RoutesFile final {
public:
    /** Route numbers are 16-bit, so a routes file serves at most this many records. */
    static constexpr std::uint32_t kMaxRoutes = 65536;
    static constexpr char kFileName[] = "routes.dat";

    /** "routes.dat" in the current directory. */
    static QString currentPath();

    explicit RoutesFile(const QString& path, RecordFile::OpenMode mode = RecordFile::OpenMode::OpenOrCreate,
                        RecordFile::Access access = RecordFile::Access::ReadWrite);

    /**
     * The live routes of the routes file at `path`, in number order. A missing file is created
     * empty; where it cannot be created (a folder the user may not write) there are no routes,
     * and a file the user may read but not write is read under a shared lock.
     */
    static std::vector<Route> readRoutes(const QString& path);

    /** Records that can carry a route number; a larger file's extra records are never read. */
    std::uint32_t count() const;
    /** Calls visit(number, record) for every live record in number order. */
    void forEachLive(const std::function<void(quint16, const RouteRecord&)>& visit) const;
    /** Whether a live record's name field holds the bytes `name` is stored as, exactly. */
    bool hasName(const QString& name) const;
    /** Whether a live record's name field holds exactly `nameBytes` (up to its first zero byte). */
    bool hasNameBytes(const QByteArray& nameBytes) const;
    void write(quint16 number, const RouteRecord& record);
    /** Appends `record` and returns its number; raises CError when no number is left. */
    quint16 append(const RouteRecord& record);
    /** Records in the file, past the last number too: where the next append goes. */
    std::uint32_t recordCount() const;
    /**
     * Appends `records` in one write and one sync as deleted routes, which every reader passes
     * over, so they count for nothing until `setLive`; returns the number of the first. Raises
     * CError, writing nothing, when a number would be past the last.
     */
    quint16 appendHidden(const std::vector<RouteRecord>& records);
    /**
     * Makes routes first to first + n - 1 live (status 0) or deleted, in one pass, all of them or,
     * on a failure (CError), none; returns the status bytes they had.
     */
    RecordFile::StatusBytes setLive(std::uint32_t first, std::uint32_t n, bool live);
    /** Gives routes first on back the status bytes that `setLive` returned. */
    void putBackStatus(std::uint32_t first, const RecordFile::StatusBytes& statuses);
    /** Cuts the file back to `first` routes when they and routes up to `end` are its end; see RecordFile::cutOffTail. */
    bool cutOffTail(std::uint32_t first, std::uint32_t end);
    void markDeleted(quint16 number);
    /** The record of route `number`, deleted or not. */
    RouteRecord read(quint16 number) const;

    /** Raises CError unless `n` more routes fit below the last number. */
    void requireRoomFor(std::uint32_t n) const;

private:
    RecordFile m_file;
};
