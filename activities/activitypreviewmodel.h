#pragma once

#include "activities/activitybatch.h"
#include "data/activityplan.h"
#include "data/units.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>
#include <vector>

class LogStore;

/**
 * The rows of an import preview: one an activity read, and one a file that gave none, in the
 * order of the files. Each activity row goes onto a route of the log, onto a new route, or is
 * skipped; the user may leave a row out, type a new route's name or choose any route of the log.
 * New routes are kept by the model's own indexes, so that routes the user makes while the files
 * are still read never mix with those the reader proposes.
 */
class ActivityPreviewModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { DateColumn, StartColumn, TimeColumn, DistanceColumn, HeartRateColumn, FileColumn, RouteColumn, ColumnCount };

    /** `planUnit`, the distance unit the reader plans in; the rows show distances in it until told otherwise. */
    ActivityPreviewModel(const LogStore& log, DistanceUnit planUnit, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /**
     * The route column takes a route's name: a route of the log goes onto it, a new route's
     * name renames the row's new route (and so every row on it) or makes one; the date column's
     * check takes a row in or leaves it out.
     */
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void takeBatch(const ActivityBatch& batch);
    /** The names of the log's routes, for the route box, in the order the box lists them. */
    QStringList routeNames() const;
    /** Rows that Import would store. */
    int chosenCount() const;
    /** The file of an activity row whose route is no longer in the log; none when every chosen route is. */
    std::optional<QString> fileOnMissingRoute() const;
    /** What Import stores: the chosen rows, the others skipped, new routes' distances in the unit shown. */
    ActivityPlan plan() const;
    /** After the import: nothing can be chosen or edited any more. */
    void freeze();

public slots:
    void setDistanceUnit(DistanceUnit unit);
    /** A route of the log was added, renamed or removed: the route texts are shown afresh. */
    void routesChanged();

private:
    struct Row {
        Activity activity;
        bool isActivity = true;
        /** A new route's index is the model's, into m_newRoutes. */
        ActivityMatch match;
        bool chosen = true;
    };
    /** A new route by its name and the distance of its first activity. */
    struct NewRoute {
        QString name;
        double metres = 0.0;
    };

    QString text(const Row& row, int column) const;
    QString routeText(const Row& row) const;
    QString distanceText(double metres) const;
    bool isChoosable(const Row& row) const;
    bool setRouteName(int row, const QString& name);
    void takeNewRoutes(const ActivityBatch& batch);
    std::optional<std::size_t> newRouteNamed(const QString& name) const;
    void routeColumnChanged();

    const LogStore& m_log;
    const DistanceUnit m_planUnit;
    DistanceUnit m_unit;
    std::vector<Row> m_rows;
    std::vector<NewRoute> m_newRoutes;
    /** The model's index of each new route the reader proposed, by the reader's index. */
    std::vector<std::size_t> m_readerRoutes;
    bool m_frozen = false;
};
