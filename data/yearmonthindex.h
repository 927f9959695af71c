#pragma once

#include "data/datetypes.h"

#include <QtGlobal>

#include <bitset>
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
        void add(const Date& date);
        YearMonthIndex finish();

    private:
        std::vector<quint16> m_flags;
        std::vector<Date> m_damaged;
    };

    /** The years and months of every live record of `file`. */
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

private:
    // Month bytes are kept as stored, so a damaged month (13 to 255) still gets a node of its own.
    using MonthSet = std::bitset<256>;
    std::map<quint16, MonthSet> m_years;
};
