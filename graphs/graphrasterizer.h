#pragma once

#include "data/graphseries.h"
#include "graphs/graphgeometry.h"
#include "platform/handover.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

class GraphRaster;

/**
 * Draws the squares of a graph into an image on a worker thread, one layout at a time: a layout
 * asked for while another is drawn replaces it, and the one being drawn is given up, so a resize
 * by dragging asks for many and waits for the last only. It never touches a widget; each image
 * crosses to the window's thread whole, through a hand-over, and the signal is sent there.
 */
class GraphRasterizer final : public QObject {
    Q_OBJECT

public:
    explicit GraphRasterizer(QObject* parent = nullptr);
    /** Asks the thread to stop and waits for it, which takes at most a part of one drawing. */
    ~GraphRasterizer() override;

    /** Draws `points` as `geometry` lays them out, in place of any drawing asked for before. */
    void request(std::shared_ptr<const GraphSeries> points, const GraphGeometry& geometry);

signals:
    void rasterized(std::shared_ptr<const GraphRaster> raster);

private:
    struct Job {
        std::shared_ptr<const GraphSeries> points;
        GraphGeometry geometry;
    };

    void run(std::stop_token stop);
    /** The next drawing asked for, once there is one; none when the thread is to stop. */
    std::optional<Job> nextJob(std::stop_token stop);

    std::mutex m_mutex;
    std::condition_variable_any m_asked;
    std::optional<Job> m_next;
    /** A drawing has been asked for since the one under way began: that one is given up. */
    std::atomic<bool> m_superseded{false};
    /** Made on the window's thread; outlives the thread, which is joined first. */
    Handover m_handover;
    std::jthread m_thread;
};
