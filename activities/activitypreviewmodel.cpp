/*
 * Holds the rows of an import and turns the user's choices into the plan to store. takeBatch
 * appends what the reader sends and translates its new-route indexes into the model's own; setData
 * then changes a row's tick or route, with flags deciding what may be changed. plan goes the other
 * way, numbering afresh the new routes that chosen rows still use. Distances of activities and new
 * routes stay in metres and are converted on the way out, and names of the log's routes are looked
 * up at each display, so a change of unit or route needs only a signal to the views.
 */
#include "activities/activitypreviewmodel.h"

#include "data/logstore.h"
#include "data/rankline.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

using Kind = ActivityMatch::Kind;

// An invalid QDate gives 0 for the day, the month and the year.
Date dateOf(const QDate& date)
{
    return Date{static_cast<quint8>(date.day()), static_cast<quint8>(date.month()), static_cast<quint16>(date.year())};
}

/** The metres of a distance that a route of `unit` stores. */
double metresOf(float distance, DistanceUnit unit)
{
    // One metre expressed in the unit is the factor, and dividing by it reverses the conversion:
    // with kilometres it is 0.001, so 5 becomes 5000 metres.
    return distance / Units::fromMetres(1.0, unit);
}

/** `metres` as a route of `unit` stores it, to a hundredth. */
float routeDistance(double metres, DistanceUnit unit)
{
    // For example, 10234 metres in kilometres is 10.234, times 100 is 1023.4, rounded 1023, and so
    // 10.23.
    return static_cast<float>(std::round(Units::fromMetres(metres, unit) * 100.0) / 100.0);
}

} // namespace

// Both units start the same. The plan unit stays as it is, for reading the reader's distances; the
// other follows the user's setting.
ActivityPreviewModel::ActivityPreviewModel(const LogStore& log, DistanceUnit planUnit, QObject* parent)
    : QAbstractTableModel(parent), m_log(log), m_planUnit(planUnit), m_unit(planUnit)
{
}

int ActivityPreviewModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ActivityPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ActivityPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return text(row, index.column());
    case Qt::EditRole:
        // The editor gets the bare name. With the display text, confirming it unchanged would make
        // "new route: " part of the name.
        if (index.column() == RouteColumn && row.match.kind == Kind::NewRoute)
            return m_newRoutes[row.match.newRoute].name;
        return text(row, index.column());
    case Qt::ToolTipRole:
        if (index.column() == FileColumn)
            return QDir::toNativeSeparators(row.activity.path);
        if (index.column() == RouteColumn)
            return routeText(row);
        return {};
    case Qt::CheckStateRole:
        // Without a value for this role the view draws no check box, so skipped rows and files
        // without an activity show none.
        if (index.column() == DateColumn && isChoosable(row))
            return row.chosen ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == TimeColumn || index.column() == DistanceColumn || index.column() == HeartRateColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QString ActivityPreviewModel::text(const Row& row, int column) const
{
    // A file that gave no activity has only its name and the reason to show; its other fields hold
    // nothing read.
    if (!row.isActivity)
        return column == FileColumn ? QFileInfo(row.activity.path).fileName() : column == RouteColumn ? routeText(row) : QString();
    const Activity& activity = row.activity;
    switch (column) {
    case DateColumn:
        return RankLine::dateText(dateOf(activity.localDate));
    case StartColumn:
        return activity.start.toLocalTime().time().toString(QStringLiteral("HH:mm"));
    case TimeColumn:
        return RankLine::durationText(activity.elapsedSeconds);
    case DistanceColumn:
        return distanceText(activity.distanceMetres);
    case HeartRateColumn:
        return activity.averageHeartRate ? QString::number(*activity.averageHeartRate) : QString();
    case FileColumn:
        return QFileInfo(activity.path).fileName();
    case RouteColumn:
        return routeText(row);
    default:
        return {};
    }
}

QString ActivityPreviewModel::routeText(const Row& row) const
{
    switch (row.match.kind) {
    case Kind::Route:
        // Looked up by number each time, so a route renamed in the log shows its new name and a
        // removed one is reported here.
        if (const std::optional<Route> route = m_log.findRouteByNumber(row.match.routeNumber))
            return route->name;
        return QStringLiteral("(a route no longer in the log)");
    case Kind::NewRoute:
        return QStringLiteral("new route: ") + m_newRoutes[row.match.newRoute].name;
    case Kind::Skip:
        break;
    }
    return QStringLiteral("skip: ") + row.match.skipReason;
}

QString ActivityPreviewModel::distanceText(double metres) const
{
    return QString::number(Units::fromMetres(metres, m_unit), 'f', 2);
}

QVariant ActivityPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DateColumn:
        return QStringLiteral("Date");
    case StartColumn:
        return QStringLiteral("Start");
    case TimeColumn:
        return QStringLiteral("Time");
    case DistanceColumn:
        return m_unit == DistanceUnit::Miles ? QStringLiteral("Distance (mi)") : QStringLiteral("Distance (km)");
    case HeartRateColumn:
        return QStringLiteral("Heart rate");
    case FileColumn:
        return QStringLiteral("File");
    case RouteColumn:
        return QStringLiteral("Route");
    default:
        return {};
    }
}

bool ActivityPreviewModel::isChoosable(const Row& row) const
{
    // A row the plan skipped can't be ticked or given a route, whatever its chosen flag says.
    return row.isActivity && row.match.kind != Kind::Skip;
}

Qt::ItemFlags ActivityPreviewModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    // Frozen rows can still be selected, but lose both the check and the editor. setData asks
    // these flags too, so this one test locks the model against both kinds of change.
    if (m_frozen || !isChoosable(row))
        return flags;
    if (index.column() == DateColumn)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == RouteColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ActivityPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Lets through only the date and route cells of choosable rows, and nothing once the model is
    // frozen.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsUserCheckable | Qt::ItemIsEditable)))
        return false;
    if (index.column() == DateColumn && role == Qt::CheckStateRole) {
        m_rows[static_cast<std::size_t>(index.row())].chosen = value.value<Qt::CheckState>() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    if (index.column() == RouteColumn && role == Qt::EditRole)
        return setRouteName(index.row(), value.toString());
    return false;
}

// A name is first looked for among the log's routes, then among the new routes; a name found in
// neither renames the row's new route, so that every activity on it follows, or makes a route.
bool ActivityPreviewModel::setRouteName(int rowIndex, const QString& typed)
{
    // Trims the ends and makes each run of white space one blank, so "  River   loop " is looked
    // up as "River loop".
    const QString name = typed.simplified();
    Row& row = m_rows[static_cast<std::size_t>(rowIndex)];
    if (name.isEmpty())
        return false;
    if (const std::optional<Route> route = m_log.findRouteByName(name)) {
        // Only this row moves. The new route it may have been on stays in the list, since other
        // rows can still point to it; plan drops it if no chosen row does.
        row.match = ActivityMatch{.kind = Kind::Route, .routeNumber = route->number};
    } else if (!Route::storedName(name)) {
        return false; // longer than a route's name can be
    } else if (const std::optional<std::size_t> named = newRouteNamed(name)) {
        // The row joins the route that already has this name instead of renaming its own, which
        // would leave two new routes with one name.
        row.match = ActivityMatch{.kind = Kind::NewRoute, .newRoute = *named};
    } else if (row.match.kind == Kind::NewRoute) {
        // Rows hold an index, not a name, so this one change renames the route for all of them:
        // with three rows on it, all three texts change. That is why the whole column is signalled
        // and not just this cell.
        m_newRoutes[row.match.newRoute].name = name;
        routeColumnChanged();
        return true;
    } else {
        // Reached from a row on a route of the log. The new route takes its distance from this
        // activity, and rows that join it later do not change that.
        m_newRoutes.push_back(NewRoute{.name = name, .metres = row.activity.distanceMetres});
        row.match = ActivityMatch{.kind = Kind::NewRoute, .newRoute = m_newRoutes.size() - 1};
    }
    const QModelIndex changed = index(rowIndex, RouteColumn);
    emit dataChanged(changed, changed);
    return true;
}

std::optional<std::size_t> ActivityPreviewModel::newRouteNamed(const QString& name) const
{
    for (std::size_t i = 0; i < m_newRoutes.size(); ++i) {
        // The comparison is exact, capitals included. A route that no row uses any more is found
        // as well, and is taken up again with the distance it had.
        if (m_newRoutes[i].name == name)
            return i;
    }
    return std::nullopt;
}

void ActivityPreviewModel::takeBatch(const ActivityBatch& batch)
{
    // Comes before the rows, which refer to these routes, and before the return for an empty
    // batch, because rows of later batches may refer to them too.
    takeNewRoutes(batch);
    // The range given to beginInsertRows includes its last row, so an empty batch would give an
    // end before the start, which Qt does not allow.
    if (batch.rows.empty())
        return;
    const int first = rowCount();
    // With 10 rows present and 4 coming in, the range is 10 to 13.
    beginInsertRows({}, first, first + static_cast<int>(batch.rows.size()) - 1);
    for (const ActivityBatch::Row& taken : batch.rows) {
        Row row{.activity = taken.planned.activity, .isActivity = taken.isActivity, .match = taken.planned.match};
        // Up to here the index is the reader's. If the reader has proposed two routes and the user
        // then made one, the reader's next route, its index 2, is the model's index 3.
        if (row.match.kind == Kind::NewRoute)
            row.match.newRoute = m_readerRoutes.at(row.match.newRoute);
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

void ActivityPreviewModel::takeNewRoutes(const ActivityBatch& batch)
{
    // Batches come in order: the first new route of a batch follows the last of the one before.
    Q_ASSERT(batch.firstNewRoute == m_readerRoutes.size());
    for (const ProposedRoute& proposed : batch.newRoutes) {
        // Must come before the push below: the size at this point is the index the new route is
        // about to get.
        m_readerRoutes.push_back(m_newRoutes.size());
        // The reader's distance is in the plan unit, whatever unit is shown by now, so it is
        // converted with that one.
        m_newRoutes.push_back(NewRoute{.name = proposed.name, .metres = metresOf(proposed.distance, m_planUnit)});
    }
}

QStringList ActivityPreviewModel::routeNames() const
{
    QStringList names;
    for (const Route& route : m_log.routes().all())
        names.append(route.name);
    // QString's own order goes by character codes, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

int ActivityPreviewModel::chosenCount() const
{
    // The chosen flag alone is not enough: it starts as true for every row, those that can't be
    // stored included.
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [this](const Row& row) { return isChoosable(row) && row.chosen; }));
}

std::optional<QString> ActivityPreviewModel::fileOnMissingRoute() const
{
    // Gives the first such row; one the user has left out does not count, since its route is not
    // needed.
    for (const Row& row : m_rows) {
        if (isChoosable(row) && row.chosen && row.match.kind == Kind::Route && !m_log.findRouteByNumber(row.match.routeNumber))
            return row.activity.path;
    }
    return std::nullopt;
}

ActivityPlan ActivityPreviewModel::plan() const
{
    ActivityPlan plan;
    // For each of the model's new routes, its index in the plan; empty until a chosen row needs
    // the route.
    std::vector<std::optional<std::size_t>> planned(m_newRoutes.size());
    for (const Row& row : m_rows) {
        // Files that gave no activity are left out of the plan altogether, not passed on as skips.
        if (!row.isActivity)
            continue;
        ActivityMatch match = row.match;
        // Only the copy becomes a skip, so the row keeps its route and can be ticked again. Rows
        // the reader skipped keep their own reason.
        if (!row.chosen && match.kind != Kind::Skip)
            match = ActivityMatch{.kind = Kind::Skip, .skipReason = QStringLiteral("left out")};
        if (match.kind == Kind::NewRoute) {
            // Routes are numbered in the order chosen rows first use them. If the first is on the
            // model's route 2 and the next on route 0, these become 0 and 1 in the plan, and a
            // route 1 without chosen rows is not in it, so it is not proposed for storing.
            std::optional<std::size_t>& index = planned[match.newRoute];
            if (!index) {
                const NewRoute& route = m_newRoutes[match.newRoute];
                index = plan.newRoutes.size();
                plan.newRoutes.push_back(ProposedRoute{.name = route.name, .distance = routeDistance(route.metres, m_unit)});
            }
            match.newRoute = *index;
        }
        plan.activities.push_back(PlannedActivity{.activity = row.activity, .match = match});
    }
    return plan;
}

void ActivityPreviewModel::freeze()
{
    // Set before the signal, so that whoever reads the flags in answer to it already finds the
    // cells locked.
    m_frozen = true;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void ActivityPreviewModel::setDistanceUnit(DistanceUnit unit)
{
    m_unit = unit;
    // The header text names the unit, so it has to be refreshed along with the cells, and even
    // when there are no rows yet.
    emit headerDataChanged(Qt::Horizontal, DistanceColumn, DistanceColumn);
    if (!m_rows.empty())
        emit dataChanged(index(0, DistanceColumn), index(rowCount() - 1, DistanceColumn));
}

void ActivityPreviewModel::routesChanged()
{
    // Nothing is stored afresh here: rows keep the route's number, and routeText finds the present
    // name when the views ask again.
    routeColumnChanged();
}

void ActivityPreviewModel::routeColumnChanged()
{
    // An empty model has no last row, and index would give an invalid one for row -1.
    if (!m_rows.empty())
        emit dataChanged(index(0, RouteColumn), index(rowCount() - 1, RouteColumn));
}
