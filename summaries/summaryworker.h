#pragma once

#include "data/datesummarytable.h"
#include "data/route.h"
#include "data/routesummarytable.h"
#include "platform/handover.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <variant>
#include <vector>

class PerformancesFile;
class RouteTable;

/**
 * Builds the table of one summary on a worker thread, from the log it is given and a copy of the
 * routes taken when it was made; it never touches a widget, a model or the log's owner. The table
 * crosses to the window's thread whole and immutable, through a hand-over, and the signals are sent
 * there.
 */
class SummaryWorker final : public QObject {
    Q_OBJECT

public:
    using Table = std::variant<DateSummaryTable, RouteSummaryTable>;
    using TablePtr = std::shared_ptr<const Table>;
    /**
     * Builds a table from the log (none when no log is open) and the routes; called on the worker
     * thread, so it uses nothing else.
     */
    using Build = std::function<Table(const PerformancesFile* file, const RouteTable& routes, std::stop_token stop)>;

    SummaryWorker(std::shared_ptr<const PerformancesFile> file, std::vector<Route> routes, Build build);
    /** Asks the thread to stop and waits for it, which takes at most a thousand records. */
    ~SummaryWorker() override;

    void start();
    /** The pass ends within a thousand records, and no table comes. */
    void requestStop();

signals:
    void built(SummaryWorker::TablePtr table);
    /** Reading the log failed (it was closed or replaced meanwhile); no table comes. */
    void failed(const QString& text);
    /** Last of all; `stopped` when the pass ended on a stop request. */
    void finished(bool stopped);

private:
    void run(std::stop_token stop);

    std::shared_ptr<const PerformancesFile> m_file;
    std::vector<Route> m_routes;
    Build m_build;
    /** Made on the window's thread; outlives the thread, which is joined first. */
    Handover m_handover;
    std::jthread m_thread;
};
