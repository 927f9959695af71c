#include "performances/performancesloader.h"

#include "data/performancesfile.h"
#include "data/routetable.h"
#include "data/units.h"
#include "performances/performanceroworder.h"
#include "performances/performancerowsort.h"
#include "platform/cerror.h"

#include <algorithm>

/**
 * The state of one fill on the worker thread. The log is read from its last record back to its
 * first, a part at a time. A log is mostly kept in date order, so read backwards its rows come
 * newest first, the order the window starts in: each part is sorted (usually a check that finds
 * it sorted) and handed over to be appended below the rows already listed. A row that belongs
 * above the rows already handed over (an old workout entered late, or a log in no order at all)
 * is held back; the held-back rows are sorted once at the end and merged in as the last batch.
 */
class PerformancesLoader::Fill final {
public:
    Fill(PerformancesLoader& loader, std::uint32_t count)
        : m_loader(loader), m_count(count), m_known(65536, false),
          // Read once: reading the profile costs about a millisecond, as much as a part of the log.
          m_distanceUnit(readDistanceUnit())
    {
        startBatch();
    }

    enum class Step { Next, RouteMissing };

    Step take(std::uint32_t index, const Performance& performance)
    {
        if (!DateKeys::matchesDateKey(m_loader.m_key, performance.date))
            return Step::Next;
        if (!know(performance.routeNumber))
            return Step::RouteMissing;
        m_part.push_back(PerformanceRow::from(performance, index, m_distanceUnit));
        return Step::Next;
    }

    /** Every record from `first` on has been read: the part read last goes out. */
    void endPart(std::uint32_t first)
    {
        m_read = m_count - first;
        m_matched += m_part.size();
        // Newest first as read backwards; the rows that would go above the last row handed over
        // wait for the end, and only the others need sorting now.
        std::vector<PerformanceRow>& fits = m_batch->rows;
        fits.reserve(m_part.size());
        for (auto row = m_part.rbegin(); row != m_part.rend(); ++row) {
            if (m_haveTail && m_order(*row, m_tail))
                m_heldBack.push_back(*row);
            else
                fits.push_back(*row);
        }
        m_part.clear();
        PerformanceRowSort::sort(fits, m_order);
        if (!fits.empty()) {
            m_tail = fits.back();
            m_haveTail = true;
        }
        send(false);
    }

    /** Hands over the rows held back, sorted, and with them the end of the fill. */
    void finish()
    {
        PerformanceRowSort::sort(m_heldBack, m_order);
        m_batch->rows = std::move(m_heldBack);
        m_heldBack = {};
        send(true);
    }

private:
    void send(bool last)
    {
        m_listed += m_batch->rows.size();
        m_batch->last = last;
        m_batch->sortedBy = m_order.kind();
        m_batch->listedRows = m_listed;
        m_batch->expectedRows = last ? m_listed : expectedRows();
        emit m_loader.batchReady(std::move(m_batch));
        startBatch();
    }

    /** The rows matched so far, and as many again for the records still to read as their share so far. */
    std::size_t expectedRows() const
    {
        if (m_read == 0)
            return m_matched;
        const double share = static_cast<double>(m_matched) / m_read;
        return m_matched + static_cast<std::size_t>(share * (m_count - m_read));
    }

    void startBatch() { m_batch = std::make_shared<Batch>(); }

    /** Whether the route exists; the first time a route is met, its copy travels with the batch. */
    bool know(quint16 number)
    {
        if (m_known[number])
            return true;
        const std::optional<Route> route = m_loader.m_routes.findByNumber(number);
        if (!route)
            return false;
        m_known[number] = true;
        m_batch->routes.push_back(*route);
        return true;
    }

    PerformancesLoader& m_loader;
    const std::uint32_t m_count;
    const PerformanceRowOrder m_order{PerformanceRowOrder::Kind::DateDescending};
    std::vector<bool> m_known;
    std::shared_ptr<Batch> m_batch;
    std::vector<PerformanceRow> m_part;
    std::vector<PerformanceRow> m_heldBack;
    PerformanceRow m_tail;
    bool m_haveTail = false;
    std::uint32_t m_read = 0;
    std::size_t m_matched = 0;
    std::size_t m_listed = 0;
    const DistanceUnit m_distanceUnit;
};

PerformancesLoader::PerformancesLoader(std::shared_ptr<const PerformancesFile> file, const RouteTable& routes, const DateKey& key)
    : m_file(std::move(file)), m_routes(routes), m_key(key)
{
}

PerformancesLoader::~PerformancesLoader()
{
    requestStop();
    if (m_thread.joinable())
        m_thread.join();
}

void PerformancesLoader::start()
{
    m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
}

void PerformancesLoader::requestStop()
{
    m_thread.request_stop();
}

void PerformancesLoader::run(std::stop_token stop)
{
    bool stopped = false;
    try {
        if (!m_file)
            throw CError(QStringLiteral("No performances file is open"));
        const std::uint32_t count = m_file->count();
        Fill fill(*this, count);
        bool routeWasMissing = false;
        // The first part is small so that the first rows show at once; later parts grow so
        // that handing them over costs little.
        std::uint32_t partRecords = kFirstPartRecords;
        std::uint32_t end = count;
        while (end > 0 && !stopped && !routeWasMissing) {
            const std::uint32_t first = end > partRecords ? end - partRecords : 0;
            m_file->forEachLive(first, end, [&](std::uint32_t index, const Performance& performance) {
                if (stop.stop_requested()) {
                    stopped = true;
                    return false;
                }
                if (fill.take(index, performance) == Fill::Step::RouteMissing) {
                    // The rows read so far stay listed until the window closes.
                    routeWasMissing = true;
                    return false;
                }
                return true;
            });
            if (stopped)
                break;
            fill.endPart(first);
            end = first;
            partRecords = std::min(partRecords * 2, kMostPartRecords);
        }
        if (!stopped)
            fill.finish();
        if (routeWasMissing)
            emit routeMissing();
    } catch (const CError& error) {
        emit failed(error.text());
    } catch (const std::exception& error) {
        emit failed(QString::fromLocal8Bit(error.what()));
    }
    emit finished(stopped);
}
