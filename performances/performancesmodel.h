#pragma once

#include "data/route.h"
#include "performances/performancerow.h"
#include "performances/performanceroworder.h"
#include "platform/handover.h"

#include <QAbstractTableModel>
#include <QHash>

#include <functional>
#include <memory>
#include <thread>
#include <optional>
#include <span>
#include <vector>

/**
 * The rows of a performances window, always in the order of the last sort (newest first until
 * another is chosen). Rows hold numbers only; the texts of the six columns are built when a
 * row is shown, from the model's copy of the routes it lists.
 */
class PerformancesModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { DateColumn, TimeColumn, DistanceColumn, PaceColumn, RouteColumn, DescriptionColumn, ColumnCount };
    using Order = PerformanceRowOrder::Kind;

    explicit PerformancesModel(QObject* parent = nullptr);
    /** Waits for a sort still running on its worker thread. */
    ~PerformancesModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const PerformanceRow& rowAt(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    /** The row of record `index`, found by walking the rows in order. */
    std::optional<int> findRecord(std::uint32_t index) const;
    std::optional<Route> route(quint16 number) const;
    /** The numbers of the routes the rows refer to (or did). */
    QList<quint16> routeNumbers() const { return m_routes.keys(); }

    Order order() const { return m_order; }
    /** The order being sorted into on a worker thread, else the order in force. */
    Order pendingOrder() const { return m_sortJob ? m_requestedOrder : m_order; }
    bool isSorting() const { return m_sortJob != nullptr; }
    /** Re-sorts every row once; rows added later go to their place in this order. */
    void sortBy(Order order);
    /**
     * Re-sorts as sortBy does, a long list on a worker thread while the list goes on showing in
     * its old order; sorted() follows once the new order is in force. A list that changed
     * meanwhile is sorted again.
     */
    void requestSort(Order order);
    /** Lists of at least this many rows are sorted on a worker thread. */
    void setBackgroundSortFrom(int rows) { m_backgroundSortFrom = rows; }

    /** Lists `rows` in their sorted places: sorted once and merged with the listed rows. */
    void addRows(std::vector<PerformanceRow> rows);
    /**
     * Lists `rows`, which are in the order `sortedBy`. In the list's own order, rows that all
     * belong after the listed ones are only appended; others are merged in from the back.
     */
    void addSortedRows(std::span<const PerformanceRow> rows, Order sortedBy);
    /** Makes room for `rows` rows in all, so that a fill does not copy the list as it grows. */
    void reserveRows(std::size_t rows);
    /** Gives back room reserved for rows that did not come. */
    void releaseSpareRoom();
    /** Lists one row at its sorted place, found by binary search. */
    void addRow(const PerformanceRow& row);
    /** Replaces row `row` by `replacement`, moving it when its place in the order changed. */
    void replaceRow(int row, PerformanceRow replacement);
    void removeRowAt(int row);
    /** Gives the row the in-use emphasis, which stays for as long as the row exists. */
    void markInUse(int row);

    /** Remembers a route that rows refer to, unless a newer copy of it is already known. */
    void noteRoute(const Route& route);
    /** A route was edited: its rows show its new texts and build their paces in `distanceUnit`. */
    void updateRoute(const Route& route, DistanceUnit distanceUnit);
    /**
     * The distance unit of the settings changed: every row builds its pace in `distanceUnit`, and
     * the Distance heading names it.
     */
    void setDistanceUnit(DistanceUnit distanceUnit);

    /**
     * Marks each route's best time: `isRouteBest` tells for a record whether it holds its route's
     * fastest time. Asked only for the rows being shown, so a million rows cost nothing more.
     */
    void setRouteBest(std::function<bool(std::uint32_t record)> isRouteBest);
    /** The best time of route `number` moved: the Time column is shown again where it is listed. */
    void routeBestMoved(quint16 number);
    /** Whether the row shows the star of its route's best time. */
    bool isStarred(const PerformanceRow& row) const;

    /** Bytes the model holds for its rows, for the measurements. */
    std::size_t rowBytes() const { return m_rows.capacity() * sizeof(PerformanceRow); }

signals:
    /** A sort asked for with requestSort is in force. */
    void sorted();

private:
    struct SortJob;

    /** Rows copied for a sort on a worker thread in one turn of the event loop. */
    static constexpr std::size_t kRowsCopiedPerTurn = 262144;

    void startSortJob();
    void copyRowsForSort();
    void finishSortJob(const std::shared_ptr<SortJob>& job);
    /** Any change of the rows, so that a sort on a worker thread knows its copy is out of date. */
    void noteChange() { ++m_generation; }

    QString text(const PerformanceRow& row, int column) const;
    /** "Best time on Hill loop", plain text whatever the name holds. */
    QString bestTimeTip(const PerformanceRow& row) const;
    /** The pace with its unit, "11.6 kph" or "8:23 min/mile"; empty when the row shows no pace. */
    QString paceTip(const PerformanceRow& row) const;
    PerformanceRowOrder currentOrder() const;
    /** Where `row` goes among the rows other than `skipped` (-1: none skipped), after its equals. */
    int insertionPoint(const PerformanceRow& row, int skipped) const;
    /** Runs `reorder`, which permutes the rows, and moves the persistent indexes along. */
    void reorderKeepingPersistent(const std::function<void()>& reorder);

    std::vector<PerformanceRow> m_rows;
    QHash<quint16, Route> m_routes;
    std::function<bool(std::uint32_t)> m_isRouteBest;
    Order m_order = Order::DateDescending;
    DistanceUnit m_distanceUnit = DistanceUnit::Kilometres;
    mutable std::vector<quint32> m_routeRanks;
    mutable bool m_routeRanksValid = false;

    int m_backgroundSortFrom = 100000;
    std::uint64_t m_generation = 0;
    Order m_requestedOrder = Order::DateDescending;
    std::shared_ptr<SortJob> m_sortJob;
    /** Brings a finished sort back to the window's thread; declared before the thread that posts to it. */
    Handover m_sortsDone;
    std::jthread m_sortThread;
};
