/*
 * Converts a route record between its raw bytes and a RouteRecord, and its text fields between
 * stored bytes and QString. decode and encode copy the fields at the offsets of RouteLayout and
 * leave the two character arrays undecoded, so text conversion is confined to the text getters and
 * setters. Both setters go through storeShownText, which decides whether the field's bytes change
 * at all.
 */
#include "data/routerecord.h"

#include "data/littleendian.h"
#include "platform/text.h"

#include <cstring>

using namespace RouteLayout;
namespace LE = LittleEndian;

QString RouteRecord::nameText() const
{
    return Text::fromField(name.data(), static_cast<int>(name.size()));
}

QByteArray RouteRecord::nameBytes() const
{
    // A name that fills its 15 bytes has no zero byte, and its length is then the field's width.
    // The bytes "Loop", 0, "x" give the 4 bytes "Loop".
    const void* zero = std::memchr(name.data(), 0, name.size());
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - name.data()) : name.size();
    return QByteArray(name.data(), static_cast<qsizetype>(length));
}

QString RouteRecord::descriptionText() const
{
    return Text::fromField(description.data(), static_cast<int>(description.size()));
}

namespace {

/** Stores `text` unless the field reads as it, untrimmed or trimmed. */
void storeShownText(const QString& text, char* field, int width)
{
    // A field holding " Loop " keeps its blanks when `text` is "Loop", since the comparison is
    // made on the trimmed reading.
    if (Text::trim(Text::fromField(field, width)) == text)
        return;
    Text::storeField(text, field, width);
}

} // namespace

void RouteRecord::setNameText(const QString& text)
{
    storeShownText(text, name.data(), static_cast<int>(name.size()));
}

void RouteRecord::setDescriptionText(const QString& text)
{
    storeShownText(text, description.data(), static_cast<int>(description.size()));
}

RouteRecord RouteRecord::decode(const char* record)
{
    RouteRecord r;
    r.status = LE::u8(record + kStatus);
    std::memcpy(r.name.data(), record + kName, kNameSize);
    r.distance = LE::f32(record + kDistance);
    r.rating = record[kRating];
    std::memcpy(r.description.data(), record + kDescription, kDescriptionSize);
    r.paceUnits = LE::u8(record + kPaceUnits);
    return r;
}

void RouteRecord::encode(char* record) const
{
    // No field covers bytes 122 and 123, so without this they would carry whatever the caller's
    // buffer held.
    std::memset(record, 0, kSize);
    LE::putU8(record + kStatus, status);
    std::memcpy(record + kName, name.data(), kNameSize);
    LE::putF32(record + kDistance, distance);
    record[kRating] = rating;
    std::memcpy(record + kDescription, description.data(), kDescriptionSize);
    LE::putU8(record + kPaceUnits, paceUnits);
}
