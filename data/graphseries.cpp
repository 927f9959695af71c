/*
 * Stores graph points compactly, with one 32-bit name field that holds either a packed date or an
 * index into m_labels. m_labelled says which, for all entries at once, so each reader of the field
 * must check it first. A series starts with dates, and the first point with its own label converts
 * it for good.
 */
#include "data/graphseries.h"

#include "data/graphpoints.h"

#include <algorithm>

namespace {

// The year takes the high 16 bits, then month and day a byte each, so comparing the numbers
// compares the dates: 5 March 1998 becomes 0x07CE0305.
std::uint32_t packDate(const Date& date)
{
    return std::uint32_t(date.year) << 16 | std::uint32_t(date.month) << 8 | date.day;
}

Date unpackDate(std::uint32_t packed)
{
    return Date{quint8(packed & 0xff), quint8(packed >> 8 & 0xff), quint16(packed >> 16)};
}

} // namespace

GraphSeries::GraphSeries(const std::vector<GraphPoint>& points)
{
    reserve(points.size());
    for (const GraphPoint& point : points)
        add(point);
}

void GraphSeries::addDated(const Date& date, float value, std::optional<std::uint32_t> recordIndex)
{
    const std::uint32_t record = recordIndex.value_or(kNoRecord);
    // Once the series holds labels, a date must be written out too, since its packed form would be
    // taken for an index.
    if (m_labelled) {
        m_labels.append(GraphPoints::dateLabel(date));
        m_entries.push_back(Entry{.value = value, .record = record, .name = std::uint32_t(m_labels.size() - 1)});
        return;
    }
    m_entries.push_back(Entry{.value = value, .record = record, .name = packDate(date)});
}

void GraphSeries::add(const GraphPoint& point)
{
    switchToLabels();
    m_labels.append(point.label);
    m_entries.push_back(Entry{.value = point.value, .record = point.recordIndex.value_or(kNoRecord),
                              .name = std::uint32_t(m_labels.size() - 1)});
}

void GraphSeries::orderByDate()
{
    // Here the names are label indexes, which say nothing about dates.
    if (m_labelled)
        return;
    // A packed date orders as the date does; most logs are entered in date order already.
    const auto earlier = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    // The sort must be stable to keep points of one date in the order they were added; the check
    // spares sorted series the sort.
    if (!std::is_sorted(m_entries.begin(), m_entries.end(), earlier))
        std::stable_sort(m_entries.begin(), m_entries.end(), earlier);
}

// Rewrites every packed date as a label and its index. The flag makes this happen once; a second
// run would unpack indexes as dates.
void GraphSeries::switchToLabels()
{
    if (m_labelled)
        return;
    m_labelled = true;
    for (Entry& entry : m_entries) {
        m_labels.append(GraphPoints::dateLabel(unpackDate(entry.name)));
        entry.name = std::uint32_t(m_labels.size() - 1);
    }
}

std::optional<std::uint32_t> GraphSeries::recordIndex(std::size_t index) const
{
    const std::uint32_t record = m_entries[index].record;
    return record == kNoRecord ? std::nullopt : std::optional<std::uint32_t>(record);
}

QString GraphSeries::label(std::size_t index) const
{
    const std::uint32_t name = m_entries[index].name;
    return m_labelled ? m_labels[qsizetype(name)] : GraphPoints::dateLabel(unpackDate(name));
}

std::optional<Date> GraphSeries::date(std::size_t index) const
{
    return m_labelled ? std::nullopt : std::optional<Date>(unpackDate(m_entries[index].name));
}

qsizetype GraphSeries::labelLength(std::size_t index) const
{
    // Relies on dateLabel() giving the same length for every date, even one with an invalid month.
    return m_labelled ? m_labels[qsizetype(m_entries[index].name)].size() : GraphPoints::kDateLabelLength;
}

GraphPoint GraphSeries::point(std::size_t index) const
{
    return GraphPoint{.label = label(index), .value = value(index), .recordIndex = recordIndex(index)};
}
