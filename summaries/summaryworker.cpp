/*
 * Runs one build on its own thread and reports through the hand-over. After start, run makes a
 * RouteTable from the copied routes and calls the build; built or failed is then posted, followed
 * by finished, while a stopped build posts finished alone.
 */
#include "summaries/summaryworker.h"

#include "data/performancesfile.h"
#include "data/routetable.h"
#include "platform/cerror.h"

SummaryWorker::SummaryWorker(std::shared_ptr<const PerformancesFile> file, std::vector<Route> routes, Build build)
    : m_file(std::move(file)), m_routes(std::move(routes)), m_build(std::move(build))
{
}

SummaryWorker::~SummaryWorker()
{
    requestStop();
    // A worker that was never started has no thread, and joining it would throw.
    if (m_thread.joinable())
        m_thread.join();
}

void SummaryWorker::start()
{
    m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
}

void SummaryWorker::requestStop()
{
    m_thread.request_stop();
}

void SummaryWorker::run(std::stop_token stop)
{
    try {
        RouteTable routes;
        for (const Route& route : m_routes)
            routes.add(route);
        auto table = std::make_shared<const Table>(m_build(m_file.get(), routes, stop));
        // A table of a pass that was stopped counts only part of the log: it is not shown.
        if (stop.stop_requested()) {
            m_handover.post([this] { emit finished(true); });
            return;
        }
        m_handover.post([this, table] { emit built(table); });
    } catch (const CError& error) {
        // The text is copied into the closure because the exception is gone once this block ends.
        m_handover.post([this, text = error.text()] { emit failed(text); });
    } catch (const std::exception& error) {
        m_handover.post([this, text = QString::fromLocal8Bit(error.what())] { emit failed(text); });
    }
    m_handover.post([this] { emit finished(false); });
}
