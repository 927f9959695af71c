#pragma once

#include "data/datetypes.h"
#include "floorfile.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

/**
 * The least any reader of a log can do, which every benchmark is measured against: the whole file
 * read at once (FloorFile) and every live record that can be a workout decoded into a compact row
 * of the fields a row shows. No call to the system per record or per block, no text made: the
 * notes stay where they are in the file's bytes. A reader kept for the next read keeps the memory
 * of its rows, so a read costs the reading and the decoding only.
 */
class FloorLog final {
public:
    struct Row {
        std::uint32_t index = 0;
        Date date;
        quint16 route = 0;
        ElapsedTime time;
        quint8 effort = 0;
        qint8 temperature = 0;
        quint8 weight = 0;
        quint8 heartRate = 0;
        /** The notes' bytes up to their terminator or the field's end. */
        quint8 notesLength = 0;
    };

    /**
     * Reads the log at `path` afresh, in place of the one read before; the rows keep their memory.
     * Raises std::runtime_error when it cannot be read whole.
     */
    void read(const QString& path);
    /** Decodes the records of `bytes`, which must outlive the rows: their notes are views of them. */
    void decode(const char* bytes, std::size_t size);

    const std::vector<Row>& rows() const { return m_rows; }
    std::string_view notes(const Row& row) const;

private:
    FloorFile m_file;
    const char* m_bytes = nullptr;
    std::vector<Row> m_rows;
};
