#pragma once

#include <QByteArrayView>
#include <QtGlobal>

/**
 * The CRC-16 of FIT files, computed four bits at a time from the sixteen-entry table that the
 * FIT protocol documents (the reflected polynomial 0xA001, starting from 0).
 */
namespace FitCrc {

quint16 update(quint16 crc, quint8 byte);
quint16 of(QByteArrayView bytes);

} // namespace FitCrc
