#pragma once

#include "data/datekey.h"
#include "data/route.h"
#include "data/units.h"
#include "performances/performancerow.h"
#include "performances/performanceroworder.h"
#include "platform/handover.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

class PerformancesFile;
class RouteTable;

/**
 * Reads the log on a worker thread and hands the rows of one date key to the window's thread in
 * batches; it never touches a widget, the model or the profile. What the worker hands over
 * crosses through a Handover, so the signals below come on the thread that made the loader. The
 * record count is taken when the fill starts: later performances arrive as notifications. The
 * rows come newest first, each batch sorted, so that the list mostly only grows at its end.
 */
class PerformancesLoader final : public QObject {
    Q_OBJECT

public:
    struct Batch {
        /** In the order `sortedBy`; they belong after the rows of earlier batches, except in the last. */
        std::vector<PerformanceRow> rows;
        PerformanceRowOrder::Kind sortedBy = PerformanceRowOrder::Kind::DateDescending;
        /** Routes that rows of this fill refer to for the first time. */
        std::vector<Route> routes;
        /** Rows of this batch and of the batches before it. */
        std::size_t listedRows = 0;
        /** The rows the fill will bring in all, as far as can be told yet. */
        std::size_t expectedRows = 0;
        /** The records read so far, of `records` in all: what the progress of the reading is told by. */
        std::uint32_t readRecords = 0;
        std::uint32_t records = 0;
        /** The last batch of the fill. */
        bool last = false;
    };
    using BatchPtr = std::shared_ptr<const Batch>;

    /** The records read for the first batch, so that the newest rows show at once. */
    static constexpr std::uint32_t kFirstPartRecords = 512;
    /** The parts read double up to this many records. */
    static constexpr std::uint32_t kMostPartRecords = 65536;

    PerformancesLoader(std::shared_ptr<const PerformancesFile> file, const RouteTable& routes, const DateKey& key);
    /** Asks the thread to stop and waits for it: the record being read is finished first. */
    ~PerformancesLoader() override;

    void start();
    /** The thread stops before the next record. */
    void requestStop();
    /**
     * The thread waits before its next record until resumeReading: the window's thread takes rows
     * in meanwhile. Neither call waits for the other thread.
     */
    void holdReading();
    void resumeReading();

signals:
    void batchReady(PerformancesLoader::BatchPtr batch);
    /** A listed performance names a route that the route table does not hold; the fill ends. */
    void routeMissing();
    /** Reading the log failed; the fill ends. */
    void failed(const QString& text);
    /** Last of all; `stopped` when the fill ended on a stop request. */
    void finished(bool stopped);

private:
    class Fill;
    void run(std::stop_token stop);
    /** Queues a batch for the window's thread; the worker does not touch it again. */
    void handOver(BatchPtr batch);

    std::shared_ptr<const PerformancesFile> m_file;
    const RouteTable& m_routes;
    const DateKey m_key;
    /** Read when the loader is made: the profile is read and written on the window's thread only. */
    const DistanceUnit m_distanceUnit;
    Handover m_handover;
    std::atomic<bool> m_held{false};
    std::jthread m_thread;
};
