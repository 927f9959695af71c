#pragma once

#include "activities/activitybatch.h"
#include "data/route.h"
#include "data/units.h"
#include "platform/handover.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

class PerformancesFile;

/**
 * Finds the activity files of the chosen paths, reads them on a worker thread and plans each
 * onto the log's routes, handing the rows to the window's thread in batches through a hand-over,
 * and sending its signals there; it never touches a widget or a model. The first file read goes out at once, later
 * ones gathered for a moment, so that the window takes few batches however many files there are.
 */
class ActivityReader final : public QObject {
    Q_OBJECT

public:
    /** What the read starts from, all taken on the window's thread. */
    struct Source {
        QStringList paths;
        /** The log's routes when the read starts; distances in `unit`. */
        std::vector<Route> routes;
        /** The log whose performances an activity may already be. */
        std::shared_ptr<const PerformancesFile> log;
        DistanceUnit unit = DistanceUnit::Kilometres;
        /** How near a route's distance an activity's must be, as a fraction of the route's. */
        double tolerance = 0.03;
    };

    /** How long the files read after the first are gathered before they go out. */
    static constexpr int kGatherMs = 30;

    explicit ActivityReader(Source source);
    /** Asks the thread to stop and waits for it: the file being read is finished first. */
    ~ActivityReader() override;

    void start();
    /** The thread stops before the next file. */
    void requestStop();

signals:
    void batchReady(ActivityBatchPtr batch);
    /** Reading the log failed; the read ends. */
    void failed(const QString& text);
    /** Last of all; `stopped` when the read ended on a stop request. */
    void finished(bool stopped);

private:
    class Read;
    void run(std::stop_token stop);

    /** Sends a signal on the window's thread, with what the worker hands it. */
    void postToWindow(std::function<void()> call) { m_handover.post(std::move(call)); }

    const Source m_source;
    /** Made on the window's thread; outlives the thread, which is joined first. */
    Handover m_handover;
    std::jthread m_thread;
};
