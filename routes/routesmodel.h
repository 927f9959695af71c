#pragma once

#include "data/route.h"
#include "data/units.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

/**
 * One row of the routes window: what it shows, taken from its route when made or changed. The
 * distance is kept as stored and shown as "%g" when the row is drawn, so a fill of many routes
 * formats only the rows on screen.
 */
struct RouteRow {
    quint16 number = 0;
    /**
     * The name the row was placed by, as stored, compared byte by byte ("Zoo" before "apple").
     * A renamed row keeps its place and this key, so the keys of the list are always in order.
     */
    QByteArray sortKey;
    QString name;
    float distance = 0.0f;
    QString rating;
    QString description;

    static RouteRow from(const Route& route);
    /** The row of `route` placed by `sortKey`, its name's bytes already made. */
    static RouteRow from(const Route& route, QByteArray sortKey);
};

/**
 * The rows of the routes window, in the order of their names' bytes. A route added goes to its
 * sorted place; a route changed keeps its place, even under a new name, until the list is made
 * again.
 */
class RoutesModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, DistanceColumn, RatingColumn, DescriptionColumn, ColumnCount };

    explicit RoutesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const RouteRow& rowAt(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    /** The row of route `number`, found by walking the rows from the first. */
    std::optional<int> findRoute(quint16 number) const;

    /** Lists a run of routes: into an empty list sorted once, otherwise each at its sorted place. */
    void addRoutes(const std::vector<Route>& routes);
    /** Lists `route` at its sorted place; a route already listed is changed instead. */
    void addRoute(const Route& route);
    /** The row of `route` takes its texts again and keeps its place; nothing when it is not listed. */
    void changeRoute(const Route& route);
    void removeRoute(quint16 number);
    /** The distances are in `distanceUnit`, as the Distance heading says. */
    void setDistanceUnit(DistanceUnit distanceUnit);

private:
    QString text(const RouteRow& row, int column) const;
    /** Where a row with `sortKey` goes: after every row whose key is not greater. */
    int insertionPoint(const QByteArray& sortKey) const;

    std::vector<RouteRow> m_rows;
    DistanceUnit m_distanceUnit = DistanceUnit::Kilometres;
};
