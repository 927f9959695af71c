/*
 * Lays one date summary table out as a flat grid for a view. The table is held by value and
 * replaced whole by setTable, not edited row by row. Cell text comes ready from the table's rows,
 * while headings are made on request from the table's grouping and the distance unit given to the
 * constructor.
 */
#include "summaries/datesummarymodel.h"

#include "resources/strings.h"

DateSummaryModel::DateSummaryModel(DateSummaryTable table, DistanceUnit distanceUnit, QObject* parent)
    : QAbstractTableModel(parent), m_table(std::move(table)), m_distanceUnit(distanceUnit)
{
}

void DateSummaryModel::setTable(DateSummaryTable table)
{
    // The assignment must lie between the two reset calls: a view then drops its old indexes and
    // asks for rows and headings again.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int DateSummaryModel::rowCount(const QModelIndex& parent) const
{
    // The grid is no tree: a valid parent is a cell, and a cell has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_table.rows().size());
}

int DateSummaryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DateSummaryModel::data(const QModelIndex& index, int role) const
{
    // A bad index ends here, since rowAt does not check the row it is given.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const Summary& row = rowAt(index.row());
    switch (index.column()) {
    case LabelColumn:
        return row.label;
    case CountColumn:
        return row.count;
    case DistanceColumn:
        return row.totalText;
    case AverageColumn:
        return row.averageText;
    default:
        return {};
    }
}

QVariant DateSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case LabelColumn:
        return DateSummaryTable::labelHeading(m_table.grouping());
    case CountColumn:
        return Strings::text(Strings::CountHeading);
    case DistanceColumn:
        return Units::headingWithUnit(Strings::text(Strings::DistanceHeading), m_distanceUnit);
    case AverageColumn:
        return Units::headingWithUnit(Strings::text(Strings::AverageDistanceHeading), m_distanceUnit);
    default:
        return {};
    }
}
