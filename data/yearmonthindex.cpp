#include "data/yearmonthindex.h"

#include "data/performancesfile.h"

YearMonthIndex YearMonthIndex::of(const PerformancesFile& file)
{
    // One flag word per possible year while scanning (bit 0: the year, bits 1 to 12: its
    // months), so that a million records cost no lookups; damaged months go straight to the map.
    constexpr std::size_t kYears = std::size_t{1} << 16;
    constexpr quint16 kYearSeen = 1;
    std::vector<quint16> flags(kYears, 0);
    // The years met, so that a small log does not walk all 65,536 flag words afterwards.
    std::vector<quint16> seen;
    YearMonthIndex index;
    file.forEachLive(0, file.count(), [&](std::uint32_t, const Performance& performance) {
        const Date& date = performance.date;
        if (date.month <= 12) {
            if (flags[date.year] == 0)
                seen.push_back(date.year);
            flags[date.year] |= static_cast<quint16>(kYearSeen | (1u << date.month));
        } else {
            index.add(date);
        }
        return true;
    });
    for (const quint16 year : seen) {
        MonthSet& months = index.m_years[year];
        for (int month = 1; month <= 12; ++month) {
            if (flags[year] & (1u << month))
                months.set(static_cast<std::size_t>(month));
        }
    }
    return index;
}

YearMonthIndex::Addition YearMonthIndex::add(const Date& date)
{
    Addition addition;
    auto [year, inserted] = m_years.try_emplace(date.year);
    addition.newYear = inserted;
    if (date.month != 0 && !year->second.test(date.month)) {
        year->second.set(date.month);
        addition.newMonth = true;
    }
    return addition;
}

bool YearMonthIndex::containsYear(quint16 year) const
{
    return m_years.contains(year);
}

bool YearMonthIndex::containsMonth(quint16 year, quint8 month) const
{
    const auto found = m_years.find(year);
    return found != m_years.end() && month != 0 && found->second.test(month);
}

std::vector<quint16> YearMonthIndex::years() const
{
    std::vector<quint16> result;
    result.reserve(m_years.size());
    for (const auto& [year, months] : m_years)
        result.push_back(year);
    return result;
}

std::vector<quint8> YearMonthIndex::months(quint16 year) const
{
    std::vector<quint8> result;
    const auto found = m_years.find(year);
    if (found == m_years.end())
        return result;
    for (std::size_t month = 1; month < found->second.size(); ++month) {
        if (found->second.test(month))
            result.push_back(static_cast<quint8>(month));
    }
    return result;
}
