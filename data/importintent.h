#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

/**
 * Layout of an intent record: 32 bytes, little-endian, then the routes file's path. Magic
 * "KVIMPORT" (8 bytes), state (u8) and 3 reserved zeros, then four u32: the first record and
 * the count of the batch in the log, the first number and the count of its routes, and the
 * path's length in bytes; the path follows in UTF-8.
 */
namespace IntentLayout {

inline constexpr char kMagic[] = "KVIMPORT";
inline constexpr std::size_t kMagicSize = sizeof kMagic - 1;
inline constexpr std::size_t kState = 8;        // u8, see ImportIntent::State
inline constexpr std::size_t kLogFirst = 12;    // u32
inline constexpr std::size_t kLogCount = 16;    // u32
inline constexpr std::size_t kRoutesFirst = 20; // u32
inline constexpr std::size_t kRoutesCount = 24; // u32
inline constexpr std::size_t kPathSize = 28;    // u32
inline constexpr std::size_t kHeaderSize = 32;  // the path's bytes follow

static_assert(kMagicSize == kState);
static_assert(kPathSize + 4 == kHeaderSize);

} // namespace IntentLayout

/**
 * What a batch being stored occupies in a log and in its routes file, and whether it counts
 * yet: a small file beside the log, "<log>-import", that lives only while the batch is being
 * written. It is written whole or not at all (a new version is renamed into place), so the
 * next open of the log always reads one state or the other.
 */
struct ImportIntent {
    enum class State : quint8 {
        Pending = 0,   // the records may be partly written and are all marked deleted: roll back
        Committed = 1, // every record is written: make them all live
    };

    State state = State::Pending;
    std::uint32_t logFirst = 0;
    std::uint32_t logCount = 0;
    std::uint32_t routesFirst = 0;
    std::uint32_t routesCount = 0;
    /** The routes file the routes went to, absolute: the current directory may be another by then. */
    QString routesPath;

    /** Where the intent record of the log at `logPath` (an absolute path) lives. */
    static QString pathFor(const QString& logPath);
    /** The intent record at `path`; none when there is no file or it is not an intent record. Raises CError when it cannot be read. */
    static std::optional<ImportIntent> read(const QString& path);
    /** Writes `intent` as the intent record at `path`, whole, flushed into its directory. Raises CError. */
    static void write(const QString& path, const ImportIntent& intent);
    /** Removes the intent record at `path` and flushes its directory. Raises CError. */
    static void remove(const QString& path);

    QByteArray encode() const;
    static std::optional<ImportIntent> decode(const QByteArray& bytes);

    friend bool operator==(const ImportIntent&, const ImportIntent&) = default;
};
