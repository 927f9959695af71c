#pragma once

#include <QByteArrayView>
#include <QtGlobal>

/**
 * The CRC-16 of FIT files, the one the FIT protocol documents with a sixteen-entry table (the
 * reflected polynomial 0xA001, starting from 0), here taken eight bytes at a time: a watch's file
 * is checked whole before it is read, and that check is most of the cost of reading it.
 */
namespace FitCrc {

quint16 update(quint16 crc, quint8 byte);
quint16 of(QByteArrayView bytes);

} // namespace FitCrc
