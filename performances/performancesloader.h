#pragma once

#include "data/datekey.h"
#include "data/route.h"
#include "performances/performancerow.h"

#include <QObject>

#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

class PerformancesFile;
class RouteTable;

/**
 * Reads the log on a worker thread and hands the rows of one date key to the window's thread in
 * batches, through queued signals; it never touches a widget or the model. The record count is
 * taken when the fill starts: later performances arrive as notifications.
 */
class PerformancesLoader final : public QObject {
    Q_OBJECT

public:
    struct Batch {
        std::vector<PerformanceRow> rows;
        /** Routes that rows of this fill refer to for the first time. */
        std::vector<Route> routes;
        /** Every record below this index has been read. */
        std::uint32_t scannedEnd = 0;
        int percent = 0;
    };
    using BatchPtr = std::shared_ptr<const Batch>;

    static constexpr std::size_t kBatchRows = 4096;
    /** A batch also goes out after this many records, so a sparse month still shows progress. */
    static constexpr std::uint32_t kBatchRecords = 65536;

    PerformancesLoader(std::shared_ptr<const PerformancesFile> file, const RouteTable& routes, const DateKey& key);
    /** Asks the thread to stop and waits for it: the record being read is finished first. */
    ~PerformancesLoader() override;

    void start();
    /** The thread stops before the next record. */
    void requestStop();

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

    std::shared_ptr<const PerformancesFile> m_file;
    const RouteTable& m_routes;
    const DateKey m_key;
    std::jthread m_thread;
};
