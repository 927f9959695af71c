#include "data/yearmonthindex.h"

#include "data/performancesfile.h"

YearMonthIndex YearMonthIndex::of(const PerformancesFile& file)
{
    YearMonthIndex index;
    // Consecutive records are usually of the same month, so remember the last one seen.
    MonthSet* lastYearMonths = nullptr;
    quint16 lastYear = 0;
    file.forEachLive(0, file.count(), [&](std::uint32_t, const Performance& performance) {
        const Date& date = performance.date;
        if (!lastYearMonths || date.year != lastYear) {
            lastYearMonths = &index.m_years[date.year];
            lastYear = date.year;
        }
        if (date.month != 0)
            lastYearMonths->set(date.month);
        return true;
    });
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
