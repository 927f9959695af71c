#pragma once

#include "data/datetypes.h"
#include "data/graphpoint.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

/**
 * The points of a graph in the order they are laid out. Points of performances are named by
 * their dates, kept as dates and written out as "Mar 05 98" only where a label is shown: a long
 * log gives a million points, each twelve bytes, and few labels are ever on screen. Points with
 * labels of their own (a year, a month, a week) keep their texts.
 */
class GraphSeries final {
public:
    GraphSeries() = default;
    /** The points of `points`, in that order. */
    explicit GraphSeries(const std::vector<GraphPoint>& points);

    void reserve(std::size_t count) { m_entries.reserve(count); }
    void addDated(const Date& date, float value, std::optional<std::uint32_t> recordIndex);
    void add(const GraphPoint& point);
    /**
     * Puts the points in date order, points of one date in the order they were added, each with
     * its record index. A series with labels of its own (years, months, weeks) stays as it is.
     */
    void orderByDate();

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    float value(std::size_t index) const { return m_entries[index].value; }
    std::optional<std::uint32_t> recordIndex(std::size_t index) const;
    QString label(std::size_t index) const;
    /** The date of a point added by its date, while the series holds no labels of its own; otherwise none. */
    std::optional<Date> date(std::size_t index) const;
    /** The number of characters of label(index), without writing it. */
    qsizetype labelLength(std::size_t index) const;
    GraphPoint point(std::size_t index) const;

private:
    static constexpr std::uint32_t kNoRecord = 0xffffffffU;

    /** A packed date (year, month, day) or, once the series holds labels, an index into them. */
    struct Entry {
        float value;
        std::uint32_t record;
        std::uint32_t name;
    };

    void switchToLabels();

    std::vector<Entry> m_entries;
    QStringList m_labels;
    bool m_labelled = false;
};
