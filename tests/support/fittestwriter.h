#pragma once

// A small writer of FIT files for the tests, written from the protocol's description and with a
// CRC of its own (bit by bit, not the reader's table), for what gpsbabel's FIT writer does not
// make: session messages, heart rates, compressed timestamps, big-endian messages and developer
// fields. gpsbabel reads what it writes back in tst_fitreader, so it is checked by another program.

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>

#include <array>
#include <vector>

class FitTestWriter final {
public:
    struct Field {
        quint8 number = 0;
        quint8 size = 0;
        quint8 baseType = 0;
    };

    /** Seconds since 1989-12-31T00:00:00Z of `time`. */
    static quint32 fitTime(const QDateTime& time) { return static_cast<quint32>(time.toSecsSinceEpoch() - 631'065'600); }

    /** Defines local type `local` as message `global` with `fields`, and developer fields of `developerSizes`. */
    void define(quint8 local, quint16 global, const std::vector<Field>& fields, bool bigEndian = false,
                const std::vector<quint8>& developerSizes = {})
    {
        m_data.append(static_cast<char>(0x40 | (developerSizes.empty() ? 0 : 0x20) | (local & 0x0F)));
        m_data.append('\0');
        m_data.append(static_cast<char>(bigEndian ? 1 : 0));
        appendNumber(global, 2, bigEndian);
        m_data.append(static_cast<char>(fields.size()));
        for (const Field& field : fields) {
            m_data.append(static_cast<char>(field.number));
            m_data.append(static_cast<char>(field.size));
            m_data.append(static_cast<char>(field.baseType));
        }
        if (!developerSizes.empty()) {
            m_data.append(static_cast<char>(developerSizes.size()));
            for (std::size_t i = 0; i < developerSizes.size(); ++i) {
                m_data.append(static_cast<char>(i));
                m_data.append(static_cast<char>(developerSizes[i]));
                m_data.append('\0');
            }
        }
        m_locals[local & 0x0F] = Local{fields, bigEndian, developerSizes};
    }

    /** A data message of local type `local` with one value a field, in the definition's order. */
    void data(quint8 local, const std::vector<quint64>& values) { message(static_cast<char>(local & 0x0F), local, values); }

    /** The same behind a compressed timestamp header: the low five bits of its time, `offset`. */
    void compressed(quint8 local, quint8 offset, const std::vector<quint64>& values)
    {
        message(static_cast<char>(0x80 | ((local & 0x3) << 5) | (offset & 0x1F)), local, values);
    }

    /** The file: header (14 bytes with its CRC, or 12), the messages, the file's CRC. */
    QByteArray file(bool longHeader = true) const
    {
        QByteArray bytes;
        bytes.append(static_cast<char>(longHeader ? 14 : 12));
        bytes.append(static_cast<char>(0x20));
        appendTo(bytes, 2132, 2, false);
        appendTo(bytes, static_cast<quint64>(m_data.size()), 4, false);
        bytes.append(".FIT");
        if (longHeader)
            appendTo(bytes, crc(bytes), 2, false);
        bytes.append(m_data);
        appendTo(bytes, crc(bytes), 2, false);
        return bytes;
    }

    /** CRC-16 with the reflected polynomial 0xA001, bit by bit. */
    static quint16 crc(const QByteArray& bytes)
    {
        quint16 value = 0;
        for (const char byte : bytes) {
            value ^= static_cast<quint8>(byte);
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? static_cast<quint16>((value >> 1) ^ 0xA001) : static_cast<quint16>(value >> 1);
        }
        return value;
    }

private:
    struct Local {
        std::vector<Field> fields;
        bool bigEndian = false;
        std::vector<quint8> developerSizes;
    };

    void message(char header, quint8 local, const std::vector<quint64>& values)
    {
        const Local& definition = m_locals[local & 0x0F];
        m_data.append(header);
        for (std::size_t i = 0; i < definition.fields.size(); ++i)
            appendNumber(i < values.size() ? values[i] : ~quint64{0}, definition.fields[i].size, definition.bigEndian);
        for (const quint8 size : definition.developerSizes)
            m_data.append(QByteArray(size, '\xAB'));
    }

    void appendNumber(quint64 value, int size, bool bigEndian) { appendTo(m_data, value, size, bigEndian); }

    static void appendTo(QByteArray& bytes, quint64 value, int size, bool bigEndian)
    {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (bigEndian ? size - 1 - i : i);
            bytes.append(static_cast<char>(shift < 64 ? (value >> shift) & 0xFF : 0));
        }
    }

    QByteArray m_data;
    std::array<Local, 16> m_locals{};
};
