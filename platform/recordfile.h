#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/**
 * A file of fixed-size records with no header, held open exclusively.
 *
 * Every operation is one positioned read or write under the object's lock, so a reader on
 * another thread never sees half of a record that is being written. Every change of a single
 * record reaches the disk before the call returns; bulk copies pass Sync::Later and call sync()
 * once at the end.
 */
class RecordFile final {
public:
    enum class OpenMode { OpenOrCreate, CreateOrReplace, OpenExisting };
    enum class Sync { Now, Later };
    /** ReadOnly takes a shared lock: other read-only openers may view the file at the same time. */
    enum class Access { ReadWrite, ReadOnly };
    /** Whether the open file is still reachable under the path it was opened by. */
    enum class Presence { Named, Deleted, Replaced };

    explicit RecordFile(std::size_t recordSize);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    /**
     * Opens the file and takes its lock, exclusive for ReadWrite, shared for ReadOnly, before
     * anything else touches it. A file that the open creates is flushed into its directory.
     */
    void open(const QString& path, OpenMode mode, Access access = Access::ReadWrite);
    /** Whether another open of the file at `path`, in this or another process, holds its lock. */
    static bool isHeldElsewhere(const QString& path);
    void close();
    bool isOpen() const;
    bool isReadOnly() const;
    QString path() const;
    /** The path made absolute when the file was opened, whatever the current directory is now. */
    QString absolutePath() const;
    /**
     * Whether another program has deleted the open file or put another file in its place: the
     * changes of a file with no name are lost when it is closed.
     */
    Presence presence() const;
    /** Whether `path` names the open file itself (the same file, by any of its names). */
    bool isFileAt(const QString& path) const;
    std::size_t recordSize() const { return m_recordSize; }

    /** Whole records in the file; the bytes of an incomplete last record do not count. */
    std::uint32_t count() const;
    std::uint64_t sizeInBytes() const;

    void read(std::uint32_t index, char* record) const;
    /** Reads up to `wanted` whole records from `first` into `records`; returns how many it read. */
    std::uint32_t readMany(std::uint32_t first, std::uint32_t wanted, char* records) const;
    /** Overwrites record `index`; index == count() appends. */
    void write(std::uint32_t index, const char* record, Sync sync = Sync::Now);
    /** Writes `n` consecutive records from `first` on, for bulk copies; first <= count(). */
    void writeMany(std::uint32_t first, std::uint32_t n, const char* records, Sync sync = Sync::Now);
    /** Stores a new record after the last whole one and returns its index. */
    std::uint32_t append(const char* record);
    /** Marks record `index` deleted (first byte 1) in place; the file keeps its size. */
    void markDeleted(std::uint32_t index);
    /** The first byte of each of a run of records, as writeStatus replaced them. */
    using StatusBytes = std::vector<unsigned char>;
    /**
     * Writes `status` into the first byte of records first to first + n - 1 (those that exist),
     * a block at a time under the lock, and flushes them: no reader of this object sees some of
     * them changed and others not. The other bytes are written back as they were read. A write
     * or flush that fails part way puts back every status byte it had changed before it raises
     * CError. Returns the status bytes it replaced, for putBackStatus.
     */
    StatusBytes writeStatus(std::uint32_t first, std::uint32_t n, unsigned char status);
    /** Writes `statuses` back into the first byte of records first on, as writeStatus writes one status. */
    void putBackStatus(std::uint32_t first, const StatusBytes& statuses);
    /**
     * When the file ends within records first to end - 1 (an unfinished record included), cuts
     * it back to `first` records and flushes it; returns whether it did. A file that holds more,
     * or fewer than `first` records, is left as it is.
     */
    bool cutOffTail(std::uint32_t first, std::uint32_t end);
    /** How many records a bulk reader takes in one positioned read. */
    static constexpr std::uint32_t kBlockRecords = 4096;

    /**
     * Calls visit(firstIndex, records, n) for consecutive blocks of whole records, each read in one
     * positioned read, from `first` up to `end` or the end of the file; stops when visit returns false.
     */
    template <typename Visit>
    void forEachBlock(std::uint32_t first, std::uint32_t end, Visit&& visit) const;

    /** Whether any record, deleted ones included, passes `test`. */
    bool find(const std::function<bool(const char* record)>& test) const;
    void sync();

    /** Stamps the desktop file type; best effort. */
    void setType(const QString& mimeType);

private:
    void requireOpen(const char* operation) const;
    void requireWritable(const char* operation) const;
    std::uint64_t sizeLocked() const;
    std::uint32_t recordsIn(std::uint64_t bytes) const;
    std::uint32_t countLocked() const;
    void writeLocked(std::uint32_t index, std::uint32_t n, const char* records, Sync sync);
    void syncLocked();
    /**
     * Sets the first byte of records first to end - 1 to statusOf(i) for the i-th of them, block
     * by block, and flushes; appends what each held to `previous` as it reads it, when given.
     */
    void writeStatusLocked(std::uint32_t first, std::uint32_t end, const std::function<unsigned char(std::size_t)>& statusOf,
                           StatusBytes* previous);
    /** writeStatusLocked with its status function, put back as far as the disk lets after a failure. */
    StatusBytes replaceStatusLocked(std::uint32_t first, std::uint32_t end, const std::function<unsigned char(std::size_t)>& statusOf);
    [[noreturn]] void fail(const QString& what, int errorNumber) const;

    const std::size_t m_recordSize;
    mutable std::mutex m_mutex;
    int m_fd = -1;
    bool m_readOnly = false;
    QString m_path;
    /** The path made absolute when the file was opened, since the current directory may change. */
    QString m_absolutePath;
};

template <typename Visit>
void RecordFile::forEachBlock(std::uint32_t first, std::uint32_t end, Visit&& visit) const
{
    if (first >= end)
        return;
    // Sized to what is read: a search of a small file must not allocate a whole block.
    const std::unique_ptr<char[]> block(new char[std::size_t{std::min(kBlockRecords, end - first)} * m_recordSize]);
    for (std::uint32_t index = first; index < end;) {
        const std::uint32_t wanted = std::min(kBlockRecords, end - index);
        const std::uint32_t got = readMany(index, wanted, block.get());
        if (got > 0 && !visit(index, static_cast<const char*>(block.get()), got))
            return;
        if (got < wanted)
            return;
        index += got;
    }
}
