#pragma once

#include "data/routesummarytable.h"
#include "data/units.h"

#include <QAbstractTableModel>

/** The rows of a route summary as it lists them: best, average and worst time, count, distance, route, description. */
class RouteSummaryModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { BestColumn, AverageColumn, WorstColumn, CountColumn, DistanceColumn, RouteColumn, DescriptionColumn, ColumnCount };

    /** The rows of `table`, whose distances are in `distanceUnit`, as the Distance heading says. */
    RouteSummaryModel(RouteSummaryTable table, DistanceUnit distanceUnit, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /** Lists `table` in place of the rows listed before. */
    void setTable(RouteSummaryTable table);
    const RouteSummaryTable& table() const { return m_table; }
    const RSummary& rowAt(int row) const { return m_table.rows()[static_cast<std::size_t>(row)]; }

private:
    RouteSummaryTable m_table;
    DistanceUnit m_distanceUnit;
};
