#pragma once

#include "data/activity.h"
#include "data/tracktally.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>
#include <vector>

/**
 * Decodes a FIT activity file from its bytes, after its checksums: one activity per session
 * message (start_time, total_elapsed_time, total_distance, avg_heart_rate), or from the record
 * messages (timestamp, position, distance, heart_rate) when the file has no session. Definition
 * and data messages of either byte order, compressed timestamp headers and developer fields are
 * read; nothing is read past the bytes given, whatever they hold.
 */
class FitReader final {
public:
    static ActivityFileResult read(QByteArrayView bytes);

private:
    /** Where a field lies in the data messages of a definition; size 0 when they lack it. */
    struct FieldSpot {
        quint32 offset = 0;
        quint8 size = 0;
    };
    /** What a definition message says of the data messages of its local type. */
    struct Definition {
        bool defined = false;
        bool bigEndian = false;
        quint16 globalNumber = 0;
        /** The bytes of one data message, developer fields included. */
        quint32 size = 0;
        FieldSpot timestamp;
        /** The fields this reader uses, by the slots of its message (see fieldSlot). */
        std::array<FieldSpot, 4> fields{};
    };
    /** The fields of a session message, as stored (FIT time, milliseconds, centimetres, beats). */
    struct Session {
        std::optional<quint32> start;
        std::optional<quint32> end;
        std::optional<quint32> elapsedMilliseconds;
        std::optional<quint32> centimetres;
        std::optional<quint32> heartRate;
    };

    explicit FitReader(QByteArrayView messages);

    /** Reads every message; returns what is damaged, empty when nothing is. */
    QString readMessages();
    QString readDefinition(quint8 header);
    QString readData(quint8 localType, std::optional<quint32> time);
    /** The time of a compressed timestamp header's `offset`, from the last time read. */
    std::optional<quint32> compressedTime(quint8 offset);
    /** Puts the field `number` of `size` bytes at `offset` into the definition's slots. */
    static void placeField(Definition& definition, quint8 number, quint32 offset, quint8 size);
    /** The slot of field `number` of message `globalNumber`; -1 when this reader does not use it. */
    static int fieldSlot(quint16 globalNumber, quint8 number);
    /** The field's bytes as an unsigned number of its byte order; none when absent or of an unexpected size. */
    static std::optional<quint32> rawField(const Definition& definition, FieldSpot spot, const char* message);
    /** The same, none also for the protocol's invalid value (all bits set). */
    static std::optional<quint32> field(const Definition& definition, FieldSpot spot, const char* message);
    void takeMessage(const Definition& definition, const char* message, std::optional<quint32> time);
    void takeRecord(const Definition& definition, const char* message);
    void takeSession(const Definition& definition, const char* message);
    std::optional<Activity> activityOf(const Session& session) const;
    ActivityFileResult result() const;

    QByteArrayView m_messages;
    qsizetype m_at = 0;
    std::array<Definition, 16> m_definitions{};
    std::optional<quint32> m_lastTime;
    std::optional<quint32> m_fileType;
    std::vector<Session> m_sessions;
    TrackTally m_records;
};
