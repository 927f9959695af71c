#include "data/fitcrc.h"

#include <array>

namespace {

constexpr std::array<quint16, 16> kTable = {
    0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
    0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400,
};

quint16 updateNibble(quint16 crc, quint8 nibble)
{
    const quint16 low = kTable[crc & 0xF];
    crc = (crc >> 4) & 0x0FFF;
    return crc ^ low ^ kTable[nibble & 0xF];
}

} // namespace

namespace FitCrc {

quint16 update(quint16 crc, quint8 byte)
{
    return updateNibble(updateNibble(crc, byte & 0xF), byte >> 4);
}

quint16 of(QByteArrayView bytes)
{
    quint16 crc = 0;
    for (const char byte : bytes)
        crc = update(crc, static_cast<quint8>(byte));
    return crc;
}

} // namespace FitCrc
