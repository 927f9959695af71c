#pragma once

#include "performances/filtertext.h"
#include "performances/notesscan.h"
#include "performances/performancerow.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class LogStore;
class PerformancesModel;
struct Performance;
struct Route;

/**
 * The rows of a performances window that a filter text lets through, in the window's order:
 * those whose route name or notes hold the text, whatever its case. Route names are matched
 * once per route; notes are read on a worker thread (NotesScan), and rows show as their parts
 * of the log are read. Changes of the log made meanwhile are matched on the spot from the
 * performance they carry. The view is given this model only while there is a text.
 */
class PerformancesFilterModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    /** While the scan runs, the rows shown are brought up to date at most this often. */
    static constexpr qint64 kShowEveryMs = 30;

    PerformancesFilterModel(PerformancesModel& source, LogStore& store, QObject* parent = nullptr);
    /** Stops a scan still running and waits for it. */
    ~PerformancesFilterModel() override;

    /**
     * Filters by `text`; an empty text lets nothing through, since the view shows all rows then.
     * The rows of a text are listed from the next turn of the event loop on: until then the rows
     * of the text before stay.
     */
    void setText(const QString& text);
    QString text() const { return m_text.text(); }
    bool isFiltering() const { return !m_text.isEmpty(); }
    /** Whether notes are still being read for the text. */
    bool isSearching() const { return m_scan != nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /** The row of the window's model shown as row `row`. */
    int sourceRow(int row) const { return m_shown[static_cast<std::size_t>(row)]; }
    const PerformanceRow& rowAt(int row) const;
    /** The row showing record `index`, if it is shown. */
    std::optional<int> findRecord(std::uint32_t index) const;

signals:
    /** Every record's notes have been read for the text; the rows shown are final. */
    void searchFinished();

private:
    enum Verdict : quint8 { Unknown = 0, Match = 1, NoMatch = 2 };

    void followSource();
    void followLog();
    void sourceAboutToChange();
    void sourceChanged();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    void notePerformance(const Performance& performance, std::uint32_t index);
    void noteRoute(const Route& route);
    void takePart(std::uint64_t generation, const std::shared_ptr<const NotesScan::Part>& part);

    bool routeMatches(quint16 route) const;
    /** Matches the name of every route the rows refer to, so that a row costs two look-ups. */
    void matchRoutes();
    void finishScan();
    bool matches(const PerformanceRow& row) const;
    /** The shown rows afresh: the view takes them in one reset, which costs it next to nothing. */
    void showAgain();
    void computeShown();
    /** Appends to `shown` the source rows from `first` to `end` that the text lets through. */
    void collectShown(int first, int end, std::vector<int>& shown) const;
    void setVerdict(std::uint32_t index, Verdict verdict);

    PerformancesModel& m_source;
    LogStore& m_store;
    FilterText m_text;
    /** Rows of the source shown, in ascending order. */
    std::vector<int> m_shown;
    /**
     * By record index, what its notes say for the text. A record the log's signals matched is
     * never overwritten by the scan: what the scan read of it may be older.
     */
    std::vector<quint8> m_notes;
    /** By route number: 1 when its name holds the text. */
    std::vector<quint8> m_routes;
    /** How many of the source's routes were matched; a route listed later is matched then. */
    qsizetype m_routesMatched = 0;

    std::unique_ptr<NotesScan> m_scan;
    std::uint64_t m_generation = 0;
    std::uint32_t m_partsToCome = 0;
    bool m_sourceChanging = false;
    QTimer m_showTimer;
    QElapsedTimer m_sinceShown;
};
