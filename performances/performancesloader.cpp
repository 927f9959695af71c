#include "performances/performancesloader.h"

#include "data/performancesfile.h"
#include "data/routetable.h"
#include "data/units.h"
#include "platform/cerror.h"

/** The state of one fill on the worker thread. */
class PerformancesLoader::Fill final {
public:
    Fill(PerformancesLoader& loader, std::uint32_t count) : m_loader(loader), m_count(count), m_known(65536, false)
    {
        startBatch(0);
    }

    enum class Step { Next, RouteMissing };

    Step take(std::uint32_t index, const Performance& performance)
    {
        if (DateKeys::matchesDateKey(m_loader.m_key, performance.date)) {
            if (!know(performance.routeNumber))
                return Step::RouteMissing;
            m_batch->rows.push_back(PerformanceRow::from(performance, index, m_distanceUnit));
        }
        if (m_batch->rows.size() >= kBatchRows || index + 1 - m_batchStart >= kBatchRecords)
            send(index + 1);
        return Step::Next;
    }

    /** Hands over what has been read up to `scannedEnd`. */
    void send(std::uint32_t scannedEnd)
    {
        m_batch->scannedEnd = scannedEnd;
        m_batch->percent = m_count == 0 ? 100 : static_cast<int>(std::uint64_t{scannedEnd} * 100 / m_count);
        emit m_loader.batchReady(std::move(m_batch));
        startBatch(scannedEnd);
    }

private:
    void startBatch(std::uint32_t first)
    {
        m_batch = std::make_shared<Batch>();
        m_batch->rows.reserve(kBatchRows);
        m_batchStart = first;
        // Read once per batch rather than once per row: a change of the setting is seen by the
        // next batch, a few milliseconds later at most.
        m_distanceUnit = readDistanceUnit();
    }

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
    std::vector<bool> m_known;
    std::shared_ptr<Batch> m_batch;
    std::uint32_t m_batchStart = 0;
    DistanceUnit m_distanceUnit = DistanceUnit::Kilometres;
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
        m_file->forEachLive(0, count, [&](std::uint32_t index, const Performance& performance) {
            if (stop.stop_requested()) {
                stopped = true;
                return false;
            }
            if (fill.take(index, performance) == Fill::Step::RouteMissing) {
                // The rows read so far stay listed until the window closes.
                fill.send(index);
                routeWasMissing = true;
                return false;
            }
            return true;
        });
        if (routeWasMissing)
            emit routeMissing();
        else if (!stopped)
            fill.send(count);
    } catch (const CError& error) {
        emit failed(error.text());
    } catch (const std::exception& error) {
        emit failed(QString::fromLocal8Bit(error.what()));
    }
    emit finished(stopped);
}
