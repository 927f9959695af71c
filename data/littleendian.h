/*
 * Assembles numbers from single bytes, so the result depends neither on the machine's byte order
 * nor on the alignment of p. No length is checked: the caller must provide as many bytes as the
 * type has.
 */
#pragma once

#include <QtGlobal>

#include <cstring>

/** Field-by-field little-endian access to record bytes. */
namespace LittleEndian {

inline quint8 u8(const char* p) { return static_cast<quint8>(*p); }
inline qint8 s8(const char* p) { return static_cast<qint8>(static_cast<quint8>(*p)); }
inline quint16 u16(const char* p) { return static_cast<quint16>(u8(p) | (u8(p + 1) << 8)); }
// Each byte is widened before its shift, so the top one cannot run into an int's sign bit: 78 56
// 34 12 gives 0x12345678.
inline quint32 u32(const char* p) { return quint32(u8(p)) | quint32(u8(p + 1)) << 8 | quint32(u8(p + 2)) << 16 | quint32(u8(p + 3)) << 24; }

inline void putU8(char* p, quint8 v) { *p = static_cast<char>(v); }
inline void putS8(char* p, qint8 v) { *p = static_cast<char>(static_cast<quint8>(v)); }
inline void putU16(char* p, quint16 v)
{
    putU8(p, static_cast<quint8>(v & 0xFF));
    putU8(p + 1, static_cast<quint8>(v >> 8));
}
inline void putU32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        putU8(p + i, static_cast<quint8>(v >> (8 * i)));
}

inline float f32(const char* p)
{
    const quint32 bits = u32(p);
    float value;
    // Copying the bits keeps the float's exact pattern without breaking the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline void putF32(char* p, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(p, bits);
}

} // namespace LittleEndian
