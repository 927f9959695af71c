#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>

/** Layout of a route record: 124 bytes, little-endian, no padding. */
namespace RouteLayout {

inline constexpr std::size_t kStatus = 0;           // u8, 1 = deleted
inline constexpr std::size_t kName = 1;             // 15 characters, zero-terminated when shorter
inline constexpr std::size_t kNameSize = 15;
inline constexpr std::size_t kDistance = 16;        // IEEE 754 single
inline constexpr std::size_t kRating = 20;          // one character
inline constexpr std::size_t kDescription = 21;     // 100 characters, zero-terminated when shorter
inline constexpr std::size_t kDescriptionSize = 100;
inline constexpr std::size_t kPaceUnits = 121;      // u8, 0 kph, 1 mph, 2 min/mile, 3 min/km
inline constexpr std::size_t kSize = 124;           // bytes 122 and 123 are reserved zeros

static_assert(kName + kNameSize == kDistance);
static_assert(kDescription + kDescriptionSize == kPaceUnits);
static_assert(kSize == 124);

inline constexpr unsigned char kDeleted = 1;

} // namespace RouteLayout

/** A route record as the routes file holds it. */
struct RouteRecord {
    quint8 status = 0;
    std::array<char, RouteLayout::kNameSize> name{};
    float distance = 0.0f;
    char rating = 0;
    std::array<char, RouteLayout::kDescriptionSize> description{};
    quint8 paceUnits = 0;

    bool isDeleted() const { return status == RouteLayout::kDeleted; }

    /** The texts as stored, untrimmed: UTF-8, or Windows-1252 for the bytes of an older 8-bit program. */
    QString nameText() const;
    /** The name's bytes as stored: up to the first zero byte or the end of the field. */
    QByteArray nameBytes() const;
    QString descriptionText() const;
    /**
     * Store `text`, cut to the field's width. A field that already reads as `text`, as stored or
     * trimmed as a route shows it, keeps its bytes: a text the user did not change is written
     * back byte for byte.
     */
    void setNameText(const QString& text);
    void setDescriptionText(const QString& text);

    static RouteRecord decode(const char* record);
    void encode(char* record) const;

    friend bool operator==(const RouteRecord&, const RouteRecord&) = default;
};
