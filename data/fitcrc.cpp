#include "data/fitcrc.h"

#include <array>

namespace {

constexpr quint16 kPolynomial = 0xA001;
constexpr int kSlices = 8;

/** Table k holds the CRC of a byte followed by k zero bytes, so that eight bytes are taken in one step. */
constexpr std::array<std::array<quint16, 256>, kSlices> makeTables()
{
    std::array<std::array<quint16, 256>, kSlices> tables{};
    for (int byte = 0; byte < 256; ++byte) {
        auto crc = static_cast<quint16>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ kPolynomial) : static_cast<quint16>(crc >> 1);
        tables[0][byte] = crc;
    }
    for (int slice = 1; slice < kSlices; ++slice) {
        for (int byte = 0; byte < 256; ++byte) {
            const quint16 previous = tables[slice - 1][byte];
            tables[slice][byte] = static_cast<quint16>((previous >> 8) ^ tables[0][previous & 0xFF]);
        }
    }
    return tables;
}

constexpr auto kTables = makeTables();

quint8 at(const char* bytes, int i)
{
    return static_cast<quint8>(bytes[i]);
}

} // namespace

namespace FitCrc {

quint16 update(quint16 crc, quint8 byte)
{
    return static_cast<quint16>((crc >> 8) ^ kTables[0][(crc ^ byte) & 0xFF]);
}

quint16 of(QByteArrayView bytes)
{
    quint16 crc = 0;
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    for (; left >= kSlices; left -= kSlices, next += kSlices) {
        // The CRC's two bytes fold into the first two of the eight; each byte then goes through the
        // table of the bytes that follow it.
        crc = static_cast<quint16>(kTables[7][at(next, 0) ^ (crc & 0xFF)] ^ kTables[6][at(next, 1) ^ (crc >> 8)] ^ kTables[5][at(next, 2)]
                                   ^ kTables[4][at(next, 3)] ^ kTables[3][at(next, 4)] ^ kTables[2][at(next, 5)] ^ kTables[1][at(next, 6)]
                                   ^ kTables[0][at(next, 7)]);
    }
    for (; left > 0; --left, ++next)
        crc = update(crc, at(next, 0));
    return crc;
}

} // namespace FitCrc
