#pragma once

#include "data/datekey.h"
#include "performances/performancesloader.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class LogStore;
class PerformancesModel;
struct Performance;
struct Route;

/**
 * Keeps the model of one performances window right: fills it from the loader and follows every
 * save, delete and route edit of the log, also while the fill runs. A notification about a
 * record that the loader has not handed over yet wins over what the loader later brings for that
 * record, so no performance is listed twice or with old values.
 */
class PerformancesFeed final : public QObject {
    Q_OBJECT

public:
    /**
     * Rows merged into the list in one go; more wait for the next turn of the event loop, so the
     * window stays responsive however fast the loader reads.
     */
    static constexpr std::size_t kMaxRowsPerMerge = 32768;
    /**
     * The pause before the next part is merged. The view lays a changed list out on a turn of
     * the event loop of its own; without the pause that turn and the next merge would run back
     * to back, and the window would not answer for both together.
     */
    static constexpr int kPauseBetweenMergesMs = 10;

    PerformancesFeed(LogStore& store, const DateKey& key, PerformancesModel& model, QObject* parent);
    ~PerformancesFeed() override;

    /** Starts the fill on the loader's thread. */
    void start();
    /** Asks the loader to stop; loadFinished follows once it has finished its record. */
    void requestStop();
    /** Whether the loader's thread still runs. */
    bool isLoading() const { return m_loading; }

signals:
    void progressChanged(int percent);
    /** Every row the loader read is listed (or the fill was stopped, and the rest dropped). */
    void loadFinished(bool stopped);
    void routeMissing();
    void loadFailed(const QString& text);

private:
    void takeBatch(const PerformancesLoader::BatchPtr& batch);
    /** Takes up to `most` waiting rows, oldest first. */
    std::vector<PerformanceRow> takePending(std::size_t most);
    void mergeSome();
    void mergeAll();
    void finishLoad(bool stopped);
    /** Announces the end of the fill once the loader is done and nothing waits to be merged. */
    void announceEndWhenMerged();

    /** A notification about record `index`: what the loader brings for it later is dropped. */
    void supersede(std::uint32_t index);
    void showRecord(const Performance& performance, std::uint32_t index);
    void performanceRemoved(std::uint32_t index);
    void routeChanged(const Route& route);
    void distanceUnitChanged(DistanceUnit unit);

    LogStore& m_store;
    const DateKey m_key;
    PerformancesModel& m_model;
    std::unique_ptr<PerformancesLoader> m_loader;
    bool m_loading = false;
    bool m_endAnnounced = true;

    /**
     * Batches handed over by the loader and not yet merged into the model, kept as they came so
     * that taking one costs nothing however far the loader is ahead.
     */
    std::deque<PerformancesLoader::BatchPtr> m_pending;
    /** Rows of the front batch already merged. */
    std::size_t m_pendingOffset = 0;
    std::size_t m_pendingRows = 0;
    QTimer m_mergeTimer;
    /** Every record below this index has been handed over by the loader. */
    std::uint32_t m_receivedEnd = 0;
    /** Records at or past m_receivedEnd that a notification has already dealt with. */
    std::set<std::uint32_t> m_superseded;
    /** Set once the unit changed during this window's life: rows the loader read before build their paces in it. */
    std::optional<DistanceUnit> m_distanceUnit;
};
