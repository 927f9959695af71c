#pragma once

#include "data/datesummarytable.h"
#include "data/units.h"

#include <QAbstractTableModel>

/** The rows of a date summary as it lists them: period, count, distance and average distance. */
class DateSummaryModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { LabelColumn, CountColumn, DistanceColumn, AverageColumn, ColumnCount };

    /** The rows of `table`, whose distances are in `distanceUnit`, as the distance headings say. */
    DateSummaryModel(DateSummaryTable table, DistanceUnit distanceUnit, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /** Lists `table` in place of the rows listed before. */
    void setTable(DateSummaryTable table);
    const DateSummaryTable& table() const { return m_table; }
    const Summary& rowAt(int row) const { return m_table.rows()[static_cast<std::size_t>(row)]; }

private:
    DateSummaryTable m_table;
    DistanceUnit m_distanceUnit;
};
