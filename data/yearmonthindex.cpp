/*
 * Tracks which years and months have performances. The builder marks dates in a flat table of flag
 * words during a full pass, which costs no map lookup per record, and finish() turns the marked
 * words into the map that the queries and later single additions use.
 */
#include "data/yearmonthindex.h"

#include "data/performancesfile.h"

namespace {
// One word for each value a quint16 year can take, so a year indexes the table without a bounds
// check.
constexpr std::size_t kYears = std::size_t{1} << 16;
// Bit 0 is free because months start at 1.
constexpr quint16 kYearSeen = 1;
} // namespace

YearMonthIndex::Builder::Builder() : m_flags(kYears, 0) {}

void YearMonthIndex::Builder::add(const Date& date)
{
    // A word is nonzero once its year was met, so each year enters m_seen once.
    if (m_flags[date.year] == 0)
        m_seen.push_back(date.year);
    // March sets bit 3 beside the year bit: 1 | 8 = 9.
    m_flags[date.year] |= static_cast<quint16>(kYearSeen | (1u << date.month));
    ++m_sound;
}

YearMonthIndex YearMonthIndex::Builder::finish()
{
    // Only the years met are walked, so that a small log does not visit all 65,536 flag words.
    YearMonthIndex index;
    for (const quint16 year : m_seen) {
        MonthSet& months = index.m_years[year];
        for (int month = 1; month <= 12; ++month) {
            if (m_flags[year] & (1u << month))
                months.set(static_cast<std::size_t>(month));
        }
        // Clearing just the words used leaves the builder ready for another pass without refilling
        // the table.
        m_flags[year] = 0;
    }
    index.m_sound = m_sound;
    index.m_damaged = m_damaged;
    m_seen.clear();
    m_sound = 0;
    m_damaged = 0;
    return index;
}

YearMonthIndex YearMonthIndex::of(const PerformancesFile& file)
{
    // Only plausible records reach the visit, so every month is 1 to 12.
    Builder builder;
    file.forEachLive(
        0, file.count(),
        [&builder](std::uint32_t, const Performance& performance) {
            builder.add(performance.date);
            return true;
        },
        [&builder](std::uint32_t) { builder.addDamaged(); });
    return builder.finish();
}

YearMonthIndex::Addition YearMonthIndex::add(const Date& date)
{
    if (date.month >= MonthSet().size())
        return {}; // no dialog makes such a date, and no reader lists one
    Addition addition;
    // An existing year keeps its months; inserted tells the caller whether the year is new.
    auto [year, inserted] = m_years.try_emplace(date.year);
    addition.newYear = inserted;
    // Month 0 adds the year alone, and a month already present reports nothing new.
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
    // The order matters: the entry is read only once it is known to exist, and the month is
    // bounded before it is tested.
    return found != m_years.end() && month != 0 && month < found->second.size() && found->second.test(month);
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
    // Starts at 1 because place 0 stands for no month; the result is ascending.
    for (std::size_t month = 1; month < found->second.size(); ++month) {
        if (found->second.test(month))
            result.push_back(static_cast<quint8>(month));
    }
    return result;
}
