/*
 * Turns the bytes of a FIT file into activities in one forward pass. Sizes and checksums are
 * verified first; then each definition message fills one of sixteen local slots with field
 * offsets, and later data messages are decoded through the slot they name. Data messages add to
 * the reader's state: the file type, the last time, the sessions and a tally of the records.
 * Activities are built from that state after the last message, so a session may stand before or
 * after its records. Damage found on the way refuses the whole file.
 */
#include "data/fitreader.h"

#include "data/fitcrc.h"
#include "data/littleendian.h"

#include <QtEndian>

namespace {

// File header: size (12 or 14), protocol version, profile version (u16), data size (u32),
// ".FIT", and in a 14-byte header its own CRC (0 when not computed). The file CRC follows the data.
constexpr qsizetype kShortHeaderSize = 12;
constexpr qsizetype kLongHeaderSize = 14;
constexpr qsizetype kDataSizeOffset = 4;
constexpr qsizetype kSignatureOffset = 8;
constexpr qsizetype kCrcSize = 2;

// Record header: bit 7 a compressed timestamp header (local type in bits 5-6, seconds in 0-4);
// else bit 6 a definition, bit 5 its developer fields, local type in bits 0-3.
constexpr quint8 kCompressedTimestamp = 0x80;
constexpr quint8 kDefinitionMessage = 0x40;
constexpr quint8 kDeveloperFields = 0x20;

// Definition: reserved, architecture (0 little-endian, 1 big-endian), global number (u16), field
// count, then three bytes a field: number, size, base type; developer fields likewise.
constexpr qsizetype kDefinitionFixedSize = 5;
constexpr qsizetype kFieldDefinitionSize = 3;

constexpr quint16 kFileIdMessage = 0;
constexpr quint16 kSessionMessage = 18;
constexpr quint16 kRecordMessage = 20;
constexpr quint8 kTimestampField = 253;
/** FIT times count seconds from 1989-12-31T00:00:00Z. */
constexpr qint64 kFitEpochUnixSeconds = 631'065'600;
constexpr quint32 kActivityFile = 4;
constexpr quint32 kCourseFile = 6;
constexpr quint32 kInvalidSemicircles = 0x7FFFFFFF;
constexpr double kDegreesPerSemicircle = 180.0 / 2147483648.0;

// The slots of the fields used, by message.
enum FileIdSlot { FileType };
// These values index Definition::fields, which has four entries, so a fifth slot for a message
// needs a larger array.
enum SessionSlot { SessionStart, SessionElapsed, SessionDistance, SessionHeartRate };
enum RecordSlot { RecordLatitude, RecordLongitude, RecordDistance, RecordHeartRate };

qint64 unixMilliseconds(quint32 fitTime)
{
    // The epoch constant makes the sum 64-bit, so a large 32-bit FIT time does not wrap. FIT time
    // 10 gives 631,065,610,000.
    return (kFitEpochUnixSeconds + fitTime) * 1000;
}

quint8 byteAt(QByteArrayView bytes, qsizetype at)
{
    return static_cast<quint8>(bytes[at]);
}

ActivityFileResult damaged(const QString& what)
{
    return ActivityFileResult::refused(QStringLiteral("FIT file damaged: ") + what);
}

} // namespace

FitReader::FitReader(QByteArrayView messages)
    : m_messages(messages)
{
}

ActivityFileResult FitReader::read(QByteArrayView bytes)
{
    // The size test comes first because slicing needs those bytes; it also covers the header size
    // and data size read below.
    if (bytes.size() < kShortHeaderSize || bytes.sliced(kSignatureOffset, 4) != QByteArrayView(".FIT"))
        return ActivityFileResult::refused(QStringLiteral("not a FIT file"));
    const qsizetype headerSize = byteAt(bytes, 0);
    const quint32 dataSize = LittleEndian::u32(bytes.data() + kDataSizeOffset);
    if (headerSize < kShortHeaderSize)
        return damaged(QStringLiteral("header"));
    // Bytes after the file CRC are allowed. A 14-byte header with 100 bytes of data needs at least
    // 116 bytes.
    if (headerSize + qsizetype{dataSize} + kCrcSize > bytes.size())
        return damaged(QStringLiteral("truncated"));
    if (headerSize >= kLongHeaderSize) {
        const quint16 headerCrc = LittleEndian::u16(bytes.data() + kShortHeaderSize);
        if (headerCrc != 0 && headerCrc != FitCrc::of(bytes.first(kShortHeaderSize)))
            return damaged(QStringLiteral("checksum"));
    }
    const qsizetype end = headerSize + qsizetype{dataSize};
    // The file CRC covers the header and the data together, and is stored right behind them.
    if (FitCrc::of(bytes.first(end)) != LittleEndian::u16(bytes.data() + end))
        return damaged(QStringLiteral("checksum"));
    FitReader reader(bytes.sliced(headerSize, dataSize));
    const QString damage = reader.readMessages();
    if (!damage.isEmpty())
        return damaged(damage);
    return reader.result();
}

QString FitReader::readMessages()
{
    // Each turn takes at least the header byte, so the loop ends even when a message has no
    // fields.
    while (m_at < m_messages.size()) {
        const quint8 header = byteAt(m_messages, m_at++);
        QString damage;
        // This bit is tested first because bit 6 then belongs to the local type. Header 0xC3 is
        // local type 2 with offset 3, not a definition.
        if (header & kCompressedTimestamp)
            damage = readData((header >> 5) & 0x3, compressedTime(header & 0x1F));
        else if (header & kDefinitionMessage)
            damage = readDefinition(header);
        else
            damage = readData(header & 0x0F, std::nullopt);
        if (!damage.isEmpty())
            return damage;
    }
    return {};
}

QString FitReader::readDefinition(quint8 header)
{
    const QString truncated = QStringLiteral("truncated");
    if (m_messages.size() - m_at < kDefinitionFixedSize)
        return truncated;
    const quint8 architecture = byteAt(m_messages, m_at + 1);
    if (architecture > 1)
        return QStringLiteral("unknown byte order");
    Definition definition{.defined = true, .bigEndian = architecture == 1};
    const quint16 number = LittleEndian::u16(m_messages.data() + m_at + 2);
    // The number was read as little-endian, so a big-endian one is swapped: bytes 00 14 read as
    // 0x1400 and become 20, a record message.
    definition.globalNumber = definition.bigEndian ? static_cast<quint16>((number >> 8) | (number << 8)) : number;
    const qsizetype fields = byteAt(m_messages, m_at + 4);
    m_at += kDefinitionFixedSize;
    if (m_messages.size() - m_at < fields * kFieldDefinitionSize)
        return truncated;
    for (qsizetype i = 0; i < fields; ++i, m_at += kFieldDefinitionSize) {
        const quint8 size = byteAt(m_messages, m_at + 1);
        // The size summed so far is this field's offset, so the field is placed before its own
        // size is added. Fields of 4, 4 and 2 bytes lie at 0, 4 and 8.
        placeField(definition, byteAt(m_messages, m_at), definition.size, size);
        definition.size += size;
    }
    if (header & kDeveloperFields) {
        if (m_at >= m_messages.size())
            return truncated;
        const qsizetype developerFields = byteAt(m_messages, m_at++);
        if (m_messages.size() - m_at < developerFields * kFieldDefinitionSize)
            return truncated;
        // Developer fields are not decoded, but their bytes count towards the message size;
        // without them the next header would be read from the wrong place.
        for (qsizetype i = 0; i < developerFields; ++i, m_at += kFieldDefinitionSize)
            definition.size += byteAt(m_messages, m_at + 1);
    }
    // Stored once it has been read whole. It replaces an earlier definition of the same local
    // type, whose data messages have already been decoded.
    m_definitions[header & 0x0F] = definition;
    return {};
}

QString FitReader::readData(quint8 localType, std::optional<quint32> time)
{
    const Definition& definition = m_definitions[localType];
    if (!definition.defined)
        return QStringLiteral("a message without its definition");
    // This one check covers every field read of the message, since each placed field lies within
    // the definition's size.
    if (m_messages.size() - m_at < qsizetype{definition.size})
        return QStringLiteral("truncated");
    const char* message = m_messages.data() + m_at;
    m_at += definition.size;
    // A timestamp field takes precedence over the header's time and becomes the base for later
    // compressed times, whatever kind of message carries it.
    if (const std::optional<quint32> timestamp = field(definition, definition.timestamp, message)) {
        m_lastTime = timestamp;
        time = timestamp;
    }
    takeMessage(definition, message, time);
    return {};
}

std::optional<quint32> FitReader::compressedTime(quint8 offset)
{
    if (!m_lastTime)
        return std::nullopt;
    // The offset is the low five bits of the new time, and the masked unsigned difference moves
    // the clock on by 0 to 31 seconds. From 1000, whose low bits are 8, offset 3 adds 27 and gives
    // 1027.
    m_lastTime = *m_lastTime + ((offset - *m_lastTime) & 0x1F);
    return m_lastTime;
}

void FitReader::placeField(Definition& definition, quint8 number, quint32 offset, quint8 size)
{
    // The timestamp has the same number in every message, so it is kept apart from the slots that
    // depend on the global number.
    if (number == kTimestampField) {
        definition.timestamp = FieldSpot{offset, size};
        return;
    }
    const int slot = fieldSlot(definition.globalNumber, number);
    if (slot >= 0)
        definition.fields[slot] = FieldSpot{offset, size};
}

int FitReader::fieldSlot(quint16 globalNumber, quint8 number)
{
    switch (globalNumber) {
    case kFileIdMessage:
        return number == 0 ? FileType : -1;
    case kSessionMessage:
        switch (number) {
        case 2: return SessionStart;
        case 7: return SessionElapsed;
        case 9: return SessionDistance;
        case 16: return SessionHeartRate;
        }
        return -1;
    case kRecordMessage:
        switch (number) {
        case 0: return RecordLatitude;
        case 1: return RecordLongitude;
        case 5: return RecordDistance;
        case 3: return RecordHeartRate;
        }
        return -1;
    }
    return -1;
}

std::optional<quint32> FitReader::rawField(const Definition& definition, FieldSpot spot, const char* message)
{
    // An absent field has size 0 and falls through to none without a byte being read.
    const char* p = message + spot.offset;
    quint32 value = 0;
    switch (spot.size) {
    case 1:
        return LittleEndian::u8(p);
    case 2:
        value = LittleEndian::u16(p);
        return definition.bigEndian ? ((value >> 8) | ((value & 0xFF) << 8)) : value;
    case 4:
        value = LittleEndian::u32(p);
        return definition.bigEndian ? qbswap(value) : value;
    }
    return std::nullopt;
}

std::optional<quint32> FitReader::field(const Definition& definition, FieldSpot spot, const char* message)
{
    const std::optional<quint32> value = rawField(definition, spot, message);
    if (!value)
        return std::nullopt;
    // Four bytes need their own constant, as shifting a 32-bit value by 32 is undefined. Two bytes
    // give 65535.
    const quint32 invalid = spot.size == 4 ? 0xFFFFFFFFu : (1u << (8 * spot.size)) - 1;
    return *value == invalid ? std::nullopt : value;
}

void FitReader::takeMessage(const Definition& definition, const char* message, std::optional<quint32> time)
{
    switch (definition.globalNumber) {
    case kFileIdMessage:
        m_fileType = field(definition, definition.fields[FileType], message);
        break;
    case kSessionMessage:
        takeSession(definition, message);
        break;
    case kRecordMessage:
        // A record without a time still gives its position, distance and heart rate to the tally.
        if (time)
            m_records.addTime(unixMilliseconds(*time));
        takeRecord(definition, message);
        break;
    }
}

void FitReader::takeRecord(const Definition& definition, const char* message)
{
    // Read raw because coordinates are signed: all bits set is -1, a real position, and their
    // invalid value is 0x7FFFFFFF instead.
    const std::optional<quint32> latitude = rawField(definition, definition.fields[RecordLatitude], message);
    const std::optional<quint32> longitude = rawField(definition, definition.fields[RecordLongitude], message);
    const FieldSpot latitudeSpot = definition.fields[RecordLatitude];
    // Both coordinates must be present and four bytes wide, or the cast would lose the sign.
    // 0xC0000000 becomes -90 degrees.
    if (latitude && longitude && latitudeSpot.size == 4 && definition.fields[RecordLongitude].size == 4
        && *latitude != kInvalidSemicircles && *longitude != kInvalidSemicircles)
        m_records.addPosition(static_cast<qint32>(*latitude) * kDegreesPerSemicircle, static_cast<qint32>(*longitude) * kDegreesPerSemicircle);
    if (const std::optional<quint32> centimetres = field(definition, definition.fields[RecordDistance], message))
        m_records.setRecordedDistance(*centimetres / 100.0);
    if (const std::optional<quint32> beats = field(definition, definition.fields[RecordHeartRate], message))
        m_records.addHeartRate(*beats);
}

void FitReader::takeSession(const Definition& definition, const char* message)
{
    // Sessions are kept as stored and judged in activityOf, when the tally they may fall back on
    // is complete.
    m_sessions.push_back(Session{
        .start = field(definition, definition.fields[SessionStart], message),
        .end = field(definition, definition.timestamp, message),
        .elapsedMilliseconds = field(definition, definition.fields[SessionElapsed], message),
        .centimetres = field(definition, definition.fields[SessionDistance], message),
        .heartRate = field(definition, definition.fields[SessionHeartRate], message),
    });
}

std::optional<Activity> FitReader::activityOf(const Session& session) const
{
    // Without a start time, the start is the end less the elapsed time; a session that gives
    // neither yields no activity.
    std::optional<qint64> start;
    if (session.start)
        start = unixMilliseconds(*session.start);
    else if (session.end && session.elapsedMilliseconds)
        start = unixMilliseconds(*session.end) - *session.elapsedMilliseconds;
    if (!start)
        return std::nullopt;
    Activity activity = activityStartingAt(*start);
    // A figure the session lacks comes from the records, which are tallied over the whole file.
    activity.elapsedSeconds = session.elapsedMilliseconds ? roundedSeconds(*session.elapsedMilliseconds / 1000.0)
                                                          : m_records.activity().elapsedSeconds;
    activity.distanceMetres = session.centimetres ? *session.centimetres / 100.0 : m_records.distanceMetres();
    // A heart rate field is one byte by the protocol; a file that gives it more bytes, or a value
    // no heart beats at, falls back to the records' own.
    const bool sessionRateIsPlausible = session.heartRate && *session.heartRate >= 1 && *session.heartRate <= 255;
    activity.averageHeartRate = sessionRateIsPlausible ? std::optional<int>(static_cast<int>(*session.heartRate))
                                                       : m_records.averageHeartRate();
    return activity;
}

ActivityFileResult FitReader::result() const
{
    // A file that states no type is accepted.
    if (m_fileType && *m_fileType != kActivityFile && *m_fileType != kCourseFile)
        return ActivityFileResult::refused(QStringLiteral("not an activity: a FIT file of another kind"));
    ActivityFileResult result;
    for (const Session& session : m_sessions) {
        if (std::optional<Activity> activity = activityOf(session))
            result.activities.push_back(*activity);
    }
    // The records make an activity of their own when no session gave one, so the same exercise is
    // not listed twice.
    if (result.activities.empty() && m_records.hasTime())
        result.activities.push_back(m_records.activity());
    if (result.activities.empty())
        return ActivityFileResult::refused(QStringLiteral("no time in this file"));
    return result;
}
