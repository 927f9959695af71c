#pragma once

#include "data/datekey.h"
#include "performances/performancesloader.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

class LogStore;
class PerformancesModel;
struct Performance;
struct Route;

/**
 * Keeps the model of one performances window right: fills it from the loader and follows every
 * save, delete and route edit of the log, also while the fill runs. A notification about a
 * record wins over whatever the loader brings for that record, before or after it, so no
 * performance is listed twice or with old values.
 */
class PerformancesFeed final : public QObject {
    Q_OBJECT

public:
    /** Rows listed in one go. A slice this size costs the view a few milliseconds to take in. */
    static constexpr std::size_t kMostRowsPerSlice = 65536;
    /** A turn of the event loop lists slices for this long at most (and at least one slice). */
    static constexpr qint64 kTurnBudgetMs = 4;

    PerformancesFeed(LogStore& store, const DateKey& key, PerformancesModel& model, QObject* parent);
    ~PerformancesFeed() override;

    /** Starts the fill on the loader's thread. */
    void start();
    /** Asks the loader to stop; loadFinished follows once it has finished its record. */
    void requestStop();
    /** Whether the loader's thread still runs. */
    bool isLoading() const { return m_loading; }

signals:
    /** The share of the rows to come that is listed. */
    void progressChanged(int percent);
    /** Every row the loader read is listed (or the fill was stopped, and the rest dropped). */
    void loadFinished(bool stopped);
    void routeMissing();
    void loadFailed(const QString& text);

private:
    void takeBatch(const PerformancesLoader::BatchPtr& batch);
    /** Lists the next slice of what the loader handed over. */
    void listSome();
    void listRows(std::span<const PerformanceRow> rows, PerformanceRowOrder::Kind sortedBy);
    /** The share of the work done: records read and rows listed, of the records and the rows to come. */
    int percentDone() const;
    void finishLoad(bool stopped);
    /** Announces the end of the fill once the loader is done and nothing waits to be listed. */
    void announceEndWhenListed();

    /** A notification about record `index` during the fill: the loader's copies of it are dropped. */
    void noteTouched(std::uint32_t index);
    void showAddedRecord(const Performance& performance, std::uint32_t index);
    void showRecord(const Performance& performance, std::uint32_t index);
    /** Lists, moves or drops the row of record `index`, which is at row `listed` or none. */
    void showRecordAt(const Performance& performance, std::uint32_t index, std::optional<int> listed);
    void performanceRemoved(std::uint32_t index);
    void routeChanged(const Route& route);
    void distanceUnitChanged(DistanceUnit unit);

    LogStore& m_store;
    const DateKey m_key;
    PerformancesModel& m_model;
    std::unique_ptr<PerformancesLoader> m_loader;
    bool m_loading = false;
    bool m_loaderDone = false;
    bool m_stopped = false;
    bool m_stopping = false;
    bool m_firstBatch = true;

    /** Batches handed over and not yet listed in full; the front one from m_pendingOffset on. */
    std::deque<PerformancesLoader::BatchPtr> m_pending;
    std::size_t m_pendingOffset = 0;
    QTimer m_listTimer;
    std::size_t m_listedRows = 0;
    std::size_t m_expectedRows = 0;
    std::uint32_t m_readRecords = 0;
    std::uint32_t m_records = 0;
    /** The progress never goes back, though the estimate of the rows to come may. */
    int m_percent = 0;
    bool m_lastReceived = false;
    /** Records that notifications dealt with while the fill runs. */
    std::unordered_set<std::uint32_t> m_touched;
    /** Set once the unit changed during this window's life: rows the loader read before build their paces in it. */
    std::optional<DistanceUnit> m_distanceUnit;
};
