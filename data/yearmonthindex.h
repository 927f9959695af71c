#pragma once

#include "data/datetypes.h"

#include <QtGlobal>

#include <bitset>
#include <cstdint>
#include <map>
#include <vector>

class PerformancesFile;

/**
 * The years and months that the live performances of a log fall in: what the date tree shows.
 * Years ascend, and the months of each year ascend, whatever the order of the records.
 */
class YearMonthIndex final {
public:
    /** What adding a date changed: whether its year and its month were new. */
    struct Addition {
        bool newYear = false;
        bool newMonth = false;
    };

    /**
     * Collects the dates of a pass over the log: one flag word per possible year (bit 0: the
     * year, bits 1 to 12: its months), so that a million records cost no lookups.
     */
    class Builder final {
    public:
        Builder();
        /** A live record that can be a performance; its month is 1 to 12. */
        void add(const Date& date);
        /** A live record that cannot be a performance: counted, and left out. */
        void addDamaged() { ++m_damaged; }
        YearMonthIndex finish();

    private:
        std::vector<quint16> m_flags;
        /** The years met, each once. */
        std::vector<quint16> m_seen;
        std::uint32_t m_sound = 0;
        std::uint32_t m_damaged = 0;
    };

    /**
     * The years and months of every live record of `file`, counting on the way the live records
     * that cannot be performances (Performance::isPlausible), which are left out.
     */
    static YearMonthIndex of(const PerformancesFile& file);

    /**
     * Records the year and month of `date`. A month of 0 records the year alone: such a record
     * belongs to its year but to no month.
     */
    Addition add(const Date& date);

    bool isEmpty() const { return m_years.empty(); }
    bool containsYear(quint16 year) const;
    bool containsMonth(quint16 year, quint8 month) const;
    /** Ascending. */
    std::vector<quint16> years() const;
    /** The months of `year`, ascending; empty for a year that is not in the index. */
    std::vector<quint8> months(quint16 year) const;

    /** Live records that `of` left out because they cannot be performances. */
    std::uint32_t damagedRecords() const { return m_damaged; }
    /** Live records that `of` took in. */
    std::uint32_t soundRecords() const { return m_sound; }
    /** The file holds live records and not one of them can be a performance: it is no log. */
    bool isForeign() const { return m_sound == 0 && m_damaged > 0; }

private:
    using MonthSet = std::bitset<13>;
    std::map<quint16, MonthSet> m_years;
    std::uint32_t m_damaged = 0;
    std::uint32_t m_sound = 0;
};
