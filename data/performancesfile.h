#pragma once

#include "data/performance.h"
#include "platform/recordfile.h"

#include <QString>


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
    void close();
    bool isOpen() const;
    bool isReadOnly() const;
    QString path() const;
    /** Whether the open log is still the file its path names; see RecordFile::presence. */
    RecordFile::Presence presence() const;

    std::uint32_t count() const;
    Performance read(std::uint32_t index) const;
    void write(std::uint32_t index, const Performance& performance);
    std::uint32_t append(const Performance& performance);
    void markDeleted(std::uint32_t index);
    /** Whether a live record refers to route `number`. */
    bool usesRoute(quint16 number) const;

    /**
     * Calls visit(index, performance) for every live record with first <= index < end, in index
     * order, reading whole blocks at a time; stops early when visit returns false.
     */
    template <typename Visit>
    void forEachLive(std::uint32_t first, std::uint32_t end, Visit&& visit) const;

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
    RecordFile m_file;
};

template <typename Visit>
void PerformancesFile::forEachLive(std::uint32_t first, std::uint32_t end, Visit&& visit) const
{
    m_file.forEachBlock(first, end, [&visit](std::uint32_t firstIndex, const char* records, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* record = records + std::size_t{i} * PerformanceRecord::kSize;
            if (static_cast<unsigned char>(record[PerformanceRecord::kStatus]) == PerformanceRecord::kDeleted)
                continue;
            if (!visit(firstIndex + i, Performance::decode(record)))
                return false;
        }
        return true;
    });
}
