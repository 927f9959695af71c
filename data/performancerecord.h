#pragma once

#include <cstddef>

/** Layout of a performance record: 118 bytes, little-endian, no padding. */
namespace PerformanceRecord {

inline constexpr std::size_t kStatus = 0;       // u8, 1 = deleted
inline constexpr std::size_t kDay = 2;          // u8
inline constexpr std::size_t kMonth = 3;        // u8
inline constexpr std::size_t kYear = 4;         // u16
inline constexpr std::size_t kRoute = 6;        // u16 route number
inline constexpr std::size_t kHours = 8;        // u8
inline constexpr std::size_t kMinutes = 9;      // u8
inline constexpr std::size_t kSeconds = 10;     // u8
inline constexpr std::size_t kNotes = 12;       // 100 characters, zero-terminated when shorter
inline constexpr std::size_t kNotesSize = 100;
inline constexpr std::size_t kEffort = 112;     // u8, 0 "Very Hard" .. 4 "Very Easy"
inline constexpr std::size_t kTemperature = 113; // s8
inline constexpr std::size_t kWeight = 114;     // u8, 0 = not entered
inline constexpr std::size_t kHeartRate = 115;  // u8, 0 = not entered
inline constexpr std::size_t kSize = 118;       // bytes 1, 11, 116 and 117 are reserved zeros

static_assert(kNotes + kNotesSize == kEffort);
static_assert(kHeartRate + 1 + 2 == kSize);
static_assert(kSize == 118);

inline constexpr unsigned char kDeleted = 1;
/** What the program writes for a live record; readers take every value but kDeleted as live. */
inline constexpr unsigned char kLive = 0;

} // namespace PerformanceRecord
