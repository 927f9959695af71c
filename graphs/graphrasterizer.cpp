/*
 * Runs one worker thread that draws the newest requested layout. A request overwrites the single
 * waiting job and wakes the thread. The thread takes the job, draws with the mutex released and
 * posts the finished image through the hand-over.
 */
#include "graphs/graphrasterizer.h"

#include "graphs/graphraster.h"

GraphRasterizer::GraphRasterizer(QObject* parent) : QObject(parent)
{
    m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
}

GraphRasterizer::~GraphRasterizer()
{
    m_thread.request_stop();
    if (m_thread.joinable())
        m_thread.join();
}

void GraphRasterizer::request(std::shared_ptr<const GraphSeries> points, const GraphGeometry& geometry)
{
    {
        const std::lock_guard lock(m_mutex);
        m_next = Job{.points = std::move(points), .geometry = geometry};
        // Set under the same lock as the job, so nextJob cannot clear the mark of a request it has
        // not taken.
        m_superseded = true;
    }
    m_asked.notify_one();
}

std::optional<GraphRasterizer::Job> GraphRasterizer::nextJob(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    if (!m_asked.wait(lock, stop, [this] { return m_next.has_value(); }))
        return std::nullopt;
    std::optional<Job> job = std::move(m_next);
    // A moved-from optional still holds a value; without the reset the next wait would return at
    // once.
    m_next.reset();
    m_superseded = false;
    return job;
}

void GraphRasterizer::run(std::stop_token stop)
{
    const GraphRaster::GiveUp giveUp = [this, &stop] { return stop.stop_requested() || m_superseded.load(); };
    while (std::optional<Job> job = nextJob(stop)) {
        std::optional<GraphRaster> raster = GraphRaster::draw(std::move(job->points), job->geometry, giveUp);
        if (raster) {
            std::shared_ptr<const GraphRaster> drawn = std::make_shared<const GraphRaster>(std::move(*raster));
            m_handover.post([this, drawn] { emit rasterized(drawn); });
        }
    }
}
