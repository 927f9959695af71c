/*
 * Packs the date, route and seconds of each live performance into one 64-bit key and collects the
 * keys in a hash set, so a lookup needs no pass over the log. The scan, add and contains all build
 * keys through keyOf, which makes them agree on what counts as the same effort.
 */
#include "data/loggedefforts.h"

#include "data/performancesfile.h"

namespace {

constexpr int kDaysPerYearKey = 12 * 31;
constexpr int kSecondsBits = 26;
constexpr int kRouteBits = 16;

} // namespace

LoggedEfforts LoggedEfforts::of(const PerformancesFile& file)
{
    LoggedEfforts efforts;
    file.forEachLive(0, file.count(), [&efforts](std::uint32_t, const Performance& performance) {
        efforts.m_keys.insert(keyOf(performance.date.year, performance.date.month, performance.date.day, performance.routeNumber,
                                    performance.time.totalSeconds()));
        return true;
    });
    return efforts;
}

void LoggedEfforts::add(const QDate& date, quint16 route, int seconds)
{
    m_keys.insert(keyOf(date.year(), date.month(), date.day(), route, seconds));
}

bool LoggedEfforts::contains(const QDate& date, quint16 route, int seconds) const
{
    return m_keys.contains(keyOf(date.year(), date.month(), date.day(), route, seconds));
}

quint64 LoggedEfforts::keyOf(int year, int month, int day, quint16 route, int seconds)
{
    // Every month takes 31 slots, so two valid dates within the 22 bits never share a number:
    // 2026-03-12 gives 2026 * 372 + 2 * 31 + 11 = 753745.
    const auto dayKey = static_cast<quint64>(year * kDaysPerYearKey + (month - 1) * 31 + (day - 1)) & 0x3FFFFF;
    const auto secondsKey = static_cast<quint64>(seconds) & ((quint64{1} << kSecondsBits) - 1);
    return (dayKey << (kRouteBits + kSecondsBits)) | (quint64{route} << kSecondsBits) | secondsKey;
}
