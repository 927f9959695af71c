/*
 * Lays one route summary table out as a flat grid for a view, which reads it through the row and
 * column counts, data and headerData. The table belongs to the model and changes as a whole,
 * inside a model reset. Times, distances and names arrive as finished text, so nothing is
 * formatted here but the distance heading.
 */
#include "summaries/routesummarymodel.h"

#include "resources/strings.h"

RouteSummaryModel::RouteSummaryModel(RouteSummaryTable table, DistanceUnit distanceUnit, QObject* parent)
    : QAbstractTableModel(parent), m_table(std::move(table)), m_distanceUnit(distanceUnit)
{
}

void RouteSummaryModel::setTable(RouteSummaryTable table)
{
    // Between these two calls the row count may change freely; outside them a view could go on
    // using indexes of rows that are gone.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int RouteSummaryModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell of this flat grid, so it has no rows beneath it.
    return parent.isValid() ? 0 : static_cast<int>(m_table.rows().size());
}

int RouteSummaryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RouteSummaryModel::data(const QModelIndex& index, int role) const
{
    // This guards rowAt, which indexes the rows unchecked: an index that is invalid, out of range
    // or from another model gets an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const RSummary& row = rowAt(index.row());
    switch (index.column()) {
    case BestColumn:
        return row.bestText;
    case AverageColumn:
        return row.averageText;
    case WorstColumn:
        return row.worstText;
    case CountColumn:
        return row.count;
    case DistanceColumn:
        return row.distanceText;
    case RouteColumn:
        return row.nameText;
    case DescriptionColumn:
        return row.descriptionText;
    default:
        return {};
    }
}

QVariant RouteSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case BestColumn:
        return QStringLiteral("Best");
    case AverageColumn:
        return QStringLiteral("Average");
    case WorstColumn:
        return QStringLiteral("Worst");
    case CountColumn:
        return Strings::text(Strings::CountHeading);
    case DistanceColumn:
        // The unit is fixed at construction and setTable leaves it alone, so a new table must have
        // its distances in that same unit.
        return Units::headingWithUnit(Strings::text(Strings::DistanceHeading), m_distanceUnit);
    case RouteColumn:
        return QStringLiteral("Route");
    case DescriptionColumn:
        return Strings::text(Strings::RouteDescriptionHeading);
    default:
        return {};
    }
}
