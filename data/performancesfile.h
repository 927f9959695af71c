#pragma once

#include "data/performance.h"
#include "data/performancefields.h"
#include "platform/recordfile.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>


/**
 * A log of performances: consecutive 118-byte records with no header. Indexes are stable for
 * the life of the file: a deleted record keeps its slot and new records go after the last one.
 */
class PerformancesFile final {
public:
    static constexpr std::uint32_t kBlockRecords = RecordFile::kBlockRecords;

    PerformancesFile();

    /** Opens the log, exclusively unless read-only, and stamps its type "Performances File". */
    void open(const QString& path, RecordFile::OpenMode mode = RecordFile::OpenMode::OpenOrCreate,
              RecordFile::Access access = RecordFile::Access::ReadWrite);
    /** Opens the file as `open` does, but leaves its type alone until stampType. */
    void openUnstamped(const QString& path, RecordFile::OpenMode mode, RecordFile::Access access = RecordFile::Access::ReadWrite);
    /** Stamps the open file's type "Performances File"; best effort. */
    void stampType();
    void close();
    bool isOpen() const;
    bool isReadOnly() const;
    QString path() const;
    /** The log's path made absolute when it was opened. */
    QString absolutePath() const;
    /** Whether the open log is still the file its path names; see RecordFile::presence. */
    RecordFile::Presence presence() const;
    /** Whether `path` names the open log itself; see RecordFile::isFileAt. */
    bool isFileAt(const QString& path) const;

    std::uint32_t count() const;
    Performance read(std::uint32_t index) const;
    void write(std::uint32_t index, const Performance& performance);
    std::uint32_t append(const Performance& performance);
    /** Appends `performances` in one write and one sync; returns the index of the first. */
    std::uint32_t appendMany(const std::vector<Performance>& performances);
    /**
     * Appends `performances` in one write and one sync as deleted records, which every reader
     * passes over, so they count for nothing until `setLive`; returns the index of the first.
     */
    std::uint32_t appendHidden(const std::vector<Performance>& performances);
    /**
     * Makes records first to first + n - 1 live (status 0) or deleted, in one pass, all of them or,
     * on a failure (CError), none; returns the status bytes they had.
     */
    RecordFile::StatusBytes setLive(std::uint32_t first, std::uint32_t n, bool live);
    /** Gives records first on back the status bytes that `setLive` returned. */
    void putBackStatus(std::uint32_t first, const RecordFile::StatusBytes& statuses);
    /** Cuts the log back to `first` records when they and records up to `end` are its end; see RecordFile::cutOffTail. */
    bool cutOffTail(std::uint32_t first, std::uint32_t end);
    void markDeleted(std::uint32_t index);
    /** Whether any record is not deleted, a damaged one included: what deleting the file would lose. */
    bool hasLiveRecord() const;
    /**
     * Whether a record that is not deleted refers to route `number`, a damaged one included: the
     * lists leave it out, but it stays in the file and still names the route.
     */
    bool usesRoute(quint16 number) const;
    /**
     * The first record outside first to end - 1 that is not deleted, a damaged one included, and
     * refers to one of routes firstRoute to firstRoute + routes - 1; none when there is none.
     */
    std::optional<std::uint32_t> findUserOfRoutes(quint16 firstRoute, std::uint32_t routes, std::uint32_t first, std::uint32_t end) const;
    /** Records first to first + n - 1 (those that exist) as they are stored, deleted ones included, read a block at a time. */
    std::vector<Performance> readMany(std::uint32_t first, std::uint32_t n) const;

    /**
     * Calls visit(index, performance) for every live record with first <= index < end, in index
     * order, reading whole blocks at a time; stops early when visit returns false. A record that
     * cannot be a performance (Performance::isPlausible) is passed over like a deleted one.
     */
    template <typename Visit>
    void forEachLive(std::uint32_t first, std::uint32_t end, Visit&& visit) const;
    /** The same, calling passedOver(index) for every live record left out as damaged. */
    template <typename Visit, typename PassedOver>
    void forEachLive(std::uint32_t first, std::uint32_t end, Visit&& visit, PassedOver&& passedOver) const;
    /**
     * As forEachLive, but calls visit(index, fields) with the fields a list shows only, decoded
     * without the notes: the same records, passed over by the same rule.
     */
    template <typename Visit>
    void forEachLiveFields(std::uint32_t first, std::uint32_t end, Visit&& visit) const;

    /**
     * Copies every record, deleted ones included, to the same index of a new file at `target`,
     * flushed to disk; a copy that fails part way is removed.
     */
    void copyTo(const QString& target) const;

    /** The scratch log used while the window shows "Untitled". */
    static QString untitledPath();
    /** Everything before the last '/' or '\'; "." when there is none. */
    static QString directoryPart(const QString& path);

private:
    std::uint32_t appendEncoded(const std::vector<Performance>& performances, bool hidden);

    RecordFile m_file;
};

template <typename Visit>
void PerformancesFile::forEachLive(std::uint32_t first, std::uint32_t end, Visit&& visit) const
{
    forEachLive(first, end, std::forward<Visit>(visit), [](std::uint32_t) {});
}

template <typename Visit, typename PassedOver>
void PerformancesFile::forEachLive(std::uint32_t first, std::uint32_t end, Visit&& visit, PassedOver&& passedOver) const
{
    m_file.forEachBlock(first, end, [&visit, &passedOver](std::uint32_t firstIndex, const char* records, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* record = records + std::size_t{i} * PerformanceRecord::kSize;
            if (static_cast<unsigned char>(record[PerformanceRecord::kStatus]) == PerformanceRecord::kDeleted)
                continue;
            const Performance performance = Performance::decode(record);
            if (!performance.isPlausible()) {
                passedOver(firstIndex + i);
                continue;
            }
            if (!visit(firstIndex + i, performance))
                return false;
        }
        return true;
    });
}

template <typename Visit>
void PerformancesFile::forEachLiveFields(std::uint32_t first, std::uint32_t end, Visit&& visit) const
{
    m_file.forEachBlock(first, end, [&visit](std::uint32_t firstIndex, const char* records, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* record = records + std::size_t{i} * PerformanceRecord::kSize;
            if (static_cast<unsigned char>(record[PerformanceRecord::kStatus]) == PerformanceRecord::kDeleted)
                continue;
            const PerformanceFields fields = PerformanceFields::decode(record);
            if (fields.isPlausible() && !visit(firstIndex + i, fields))
                return false;
        }
        return true;
    });
}
