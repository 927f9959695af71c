/*
 * Holds the routes as table rows ordered by a byte key taken from the name, and tells attached
 * views of each change. A load into an empty model is sorted as a whole, while later routes are
 * placed one by one by binary search. That search relies on the keys staying in order, so a
 * changed route keeps its old key and place. Routes are identified by number, and positions are
 * looked up afresh for each change.
 */
#include "routes/routesmodel.h"

#include "data/formats.h"
#include "resources/strings.h"

#include <algorithm>

namespace {

const QString kNameHeading = QStringLiteral("Name");
const QString kRatingHeading = QStringLiteral("Rating");
const QString kDescriptionHeading = QStringLiteral("Description");

/** QByteArray's own comparison is by unsigned bytes, so no locale or case folding enters. */
bool keyLess(const QByteArray& a, const QByteArray& b)
{
    // Capitals therefore come before small letters: "Zoo" (0x5A) sorts before "apple" (0x61).
    return a < b;
}

} // namespace

RouteRow RouteRow::from(const Route& route)
{
    return from(route, route.nameBytes);
}

RouteRow RouteRow::from(const Route& route, QByteArray sortKey)
{
    return RouteRow{
        .number = route.number,
        .sortKey = std::move(sortKey),
        .name = route.name,
        .distance = route.distance,
        .rating = route.rating,
        .description = route.description,
    };
}

RoutesModel::RoutesModel(QObject* parent) : QAbstractTableModel(parent) {}

int RoutesModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows; Qt's model rules ask for 0 under a valid parent.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RoutesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RoutesModel::data(const QModelIndex& index, int role) const
{
    // Turns away an index of another model or one beyond the present rows before rowAt() is
    // reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole)
        return {};
    return text(rowAt(index.row()), index.column());
}

QString RoutesModel::text(const RouteRow& row, int column) const
{
    switch (column) {
    case NameColumn:
        return row.name;
    case DistanceColumn:
        return Formats::distanceText(row.distance);
    case RatingColumn:
        return row.rating;
    case DescriptionColumn:
        return row.description;
    default:
        return {};
    }
}

QVariant RoutesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return kNameHeading;
    case DistanceColumn:
        return Units::headingWithUnit(Strings::text(Strings::DistanceHeading), m_distanceUnit);
    case RatingColumn:
        return kRatingHeading;
    case DescriptionColumn:
        return kDescriptionHeading;
    default:
        return {};
    }
}

void RoutesModel::setDistanceUnit(DistanceUnit distanceUnit)
{
    if (distanceUnit == m_distanceUnit)
        return;
    // Only the heading names the unit; the distances in the cells are shown as stored, without
    // conversion.
    m_distanceUnit = distanceUnit;
    emit headerDataChanged(Qt::Horizontal, DistanceColumn, DistanceColumn);
}

std::optional<int> RoutesModel::findRoute(quint16 number) const
{
    // The rows are ordered by name, not number, so this has to be a linear search.
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].number == number)
            return static_cast<int>(row);
    }
    return std::nullopt;
}

int RoutesModel::insertionPoint(const QByteArray& sortKey) const
{
    // Finds the first row with a greater key, so a route goes after those of equal name: "B" into
    // A, B, B, C gives 3.
    const auto place = std::upper_bound(m_rows.begin(), m_rows.end(), sortKey,
                                        [](const QByteArray& key, const RouteRow& row) { return keyLess(key, row.sortKey); });
    return static_cast<int>(place - m_rows.begin());
}

void RoutesModel::addRoutes(const std::vector<Route>& routes)
{
    if (routes.empty())
        return;
    // Rows already listed may include some of these routes, so each goes through addRoute(), which
    // updates a known number instead of listing it twice. The bulk path below makes no such check
    // and expects each number once per batch.
    if (!m_rows.empty()) {
        for (const Route& route : routes)
            addRoute(route);
        return;
    }
    // Sorted as small (key, route) pairs, then made into rows in their order.
    std::vector<std::pair<QByteArray, const Route*>> order;
    order.reserve(routes.size());
    for (const Route& route : routes)
        order.emplace_back(route.nameBytes, &route);
    // Stable, so that equal names keep their batch order, just as inserting them one by one would.
    // The pointers lead into the caller's vector, which must stay unchanged until the rows are
    // made.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return keyLess(a.first, b.first); });
    std::vector<RouteRow> rows;
    rows.reserve(order.size());
    for (auto& [key, route] : order)
        rows.push_back(RouteRow::from(*route, std::move(key)));
    // The last row is inclusive: three routes announce 0 to 2. An empty batch would announce 0 to
    // -1, hence the early return above.
    beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
    m_rows = std::move(rows);
    endInsertRows();
}

void RoutesModel::addRoute(const Route& route)
{
    if (findRoute(route.number)) {
        changeRoute(route);
        return;
    }
    RouteRow row = RouteRow::from(route);
    // The place must be found before beginInsertRows(), which needs it, and before the row is
    // moved from.
    const int place = insertionPoint(row.sortKey);
    beginInsertRows({}, place, place);
    m_rows.insert(m_rows.begin() + place, std::move(row));
    endInsertRows();
}

void RoutesModel::changeRoute(const Route& route)
{
    const std::optional<int> row = findRoute(route.number);
    if (!row)
        return;
    RouteRow& shown = m_rows[static_cast<std::size_t>(*row)];
    // Copied first, because the assignment below replaces the whole row, key included. If "Beach",
    // listed before "Park", is renamed "Zoo", it keeps the key "Beach", and a new "Lake" still
    // lands between the two.
    const QByteArray sortKey = shown.sortKey;
    shown = RouteRow::from(route);
    // The row stays where it is and keeps the key it was placed by, so the keys stay in order
    // and later routes still find their places among the others.
    shown.sortKey = sortKey;
    emit dataChanged(index(*row, 0), index(*row, ColumnCount - 1), {Qt::DisplayRole});
}

void RoutesModel::removeRoute(quint16 number)
{
    const std::optional<int> row = findRoute(number);
    if (!row)
        return;
    // Views must hear of the removal while the row still exists, so the erase stands between the
    // begin and end calls.
    beginRemoveRows({}, *row, *row);
    m_rows.erase(m_rows.begin() + *row);
    endRemoveRows();
}
