#pragma once

#include "data/datekey.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <stop_token>
#include <vector>

class PerformancesFile;
class RouteTable;

/** Which period one row of a date summary covers: a year, a month or a week of a month. */
struct SummaryKey {
    quint8 week = 0;  // 1 to 5 when grouping by week, else 0
    quint8 month = 0; // when grouping by month or week, else 0
    quint16 year = 0;

    friend bool operator==(const SummaryKey&, const SummaryKey&) = default;
};

/** One row of a date summary: how many performances, and how far in total and on average. */
struct Summary {
    QString label;
    SummaryKey key;
    std::uint32_t count = 0;
    /** The route distances added up as stored, in single precision. */
    float total = 0.0f;
    /** Both empty when no performance was counted. */
    QString totalText;
    QString averageText;
};

/** How a date tree node's performances are grouped: "All years" by year, a year by month, a month by week. */
enum class SummaryGrouping { ByYear, ByMonth, ByWeek };

/**
 * The date summary of one node of the date tree: the live performances of the node grouped by
 * the next finer period, counted and with their distances added up, in ascending order of period.
 */
class DateSummaryTable final {
public:
    /**
     * Reads every live record of `file` once; the routes give the distances. A stop request ends
     * the pass within a thousand records, leaving a table that counts only part of the log.
     */
    static DateSummaryTable build(const PerformancesFile& file, const RouteTable& routes, const DateKey& node,
                                  std::stop_token stop = {});
    /** A node without a log: its grouping and no rows. */
    explicit DateSummaryTable(const DateKey& node);

    static SummaryGrouping groupingOf(const DateKey& node);
    /** Days 1-7 are week 1, 8-14 week 2, 15-21 week 3, 22-28 week 4 and 29-31 week 5. */
    static quint8 weekOfMonth(quint8 day);
    /** "Year", "Month" or "Week": the heading of the column of row labels. */
    static QString labelHeading(SummaryGrouping grouping);
    /** The date tree node whose performances a row stands for; a week stands for its month. */
    static DateKey nodeOf(const SummaryKey& key);

    const DateKey& node() const { return m_node; }
    SummaryGrouping grouping() const { return m_grouping; }
    /** Ascending by year, then month, then week. */
    const std::vector<Summary>& rows() const { return m_rows; }

private:
    DateKey m_node;
    SummaryGrouping m_grouping;
    std::vector<Summary> m_rows;
};
