#include "performances/performancesfeed.h"

#include "data/logstore.h"
#include "data/units.h"
#include "performances/performancesmodel.h"

#include <algorithm>

PerformancesFeed::PerformancesFeed(LogStore& store, const DateKey& key, PerformancesModel& model, QObject* parent)
    : QObject(parent), m_store(store), m_key(key), m_model(model)
{
    m_mergeTimer.setSingleShot(true);
    m_mergeTimer.setInterval(0);
    connect(&m_mergeTimer, &QTimer::timeout, this, &PerformancesFeed::mergeSome);

    connect(&m_store, &LogStore::performanceAdded, this, &PerformancesFeed::showRecord);
    connect(&m_store, &LogStore::performanceChanged, this, &PerformancesFeed::showRecord);
    connect(&m_store, &LogStore::performanceRemoved, this, &PerformancesFeed::performanceRemoved);
    connect(&m_store, &LogStore::routeChanged, this, &PerformancesFeed::routeChanged);
}

PerformancesFeed::~PerformancesFeed() = default;

void PerformancesFeed::start()
{
    m_loader = std::make_unique<PerformancesLoader>(m_store.performances(), m_store.routes(), m_key);
    connect(m_loader.get(), &PerformancesLoader::batchReady, this, &PerformancesFeed::takeBatch, Qt::QueuedConnection);
    connect(m_loader.get(), &PerformancesLoader::routeMissing, this, &PerformancesFeed::routeMissing, Qt::QueuedConnection);
    connect(m_loader.get(), &PerformancesLoader::failed, this, &PerformancesFeed::loadFailed, Qt::QueuedConnection);
    connect(m_loader.get(), &PerformancesLoader::finished, this, &PerformancesFeed::finishLoad, Qt::QueuedConnection);
    m_loading = true;
    m_loader->start();
}

void PerformancesFeed::requestStop()
{
    if (m_loader)
        m_loader->requestStop();
}

void PerformancesFeed::takeBatch(const PerformancesLoader::BatchPtr& batch)
{
    for (const Route& route : batch->routes)
        m_model.noteRoute(route);
    for (const PerformanceRow& row : batch->rows) {
        if (!m_superseded.count(row.index))
            m_pending.push_back(row);
    }
    m_receivedEnd = std::max(m_receivedEnd, batch->scannedEnd);
    m_superseded.erase(m_superseded.begin(), m_superseded.lower_bound(m_receivedEnd));
    emit progressChanged(batch->percent);
    // Batches that queued up meanwhile are taken first, then merged together.
    if (!m_pending.empty() && !m_mergeTimer.isActive())
        m_mergeTimer.start();
}

void PerformancesFeed::mergeSome()
{
    if (m_pending.size() <= kMaxRowsPerMerge) {
        mergeAll();
        return;
    }
    const auto split = m_pending.begin() + static_cast<std::ptrdiff_t>(kMaxRowsPerMerge);
    std::vector<PerformanceRow> now(m_pending.begin(), split);
    m_pending.erase(m_pending.begin(), split);
    m_model.addRows(std::move(now));
    m_mergeTimer.start();
}

void PerformancesFeed::mergeAll()
{
    m_mergeTimer.stop();
    if (m_pending.empty())
        return;
    std::vector<PerformanceRow> rows;
    rows.swap(m_pending);
    m_model.addRows(std::move(rows));
}

void PerformancesFeed::finishLoad(bool stopped)
{
    mergeAll();
    m_loading = false;
    m_superseded.clear();
    emit loadFinished(stopped);
}

void PerformancesFeed::supersede(std::uint32_t index)
{
    // Every row handed over is listed first, so the notification finds it wherever it waited.
    mergeAll();
    if (m_loading && index >= m_receivedEnd)
        m_superseded.insert(index);
}

void PerformancesFeed::showRecord(const Performance& performance, std::uint32_t index)
{
    supersede(index);
    const std::optional<int> listed = m_model.findRecord(index);
    if (!DateKeys::matchesDateKey(m_key, performance.date)) {
        if (listed)
            m_model.removeRowAt(*listed);
        return;
    }
    // A route the table does not hold cannot come from the dialogs; such a row shows no route texts.
    if (const std::optional<Route> route = m_store.findRouteByNumber(performance.routeNumber))
        m_model.noteRoute(*route);
    const PerformanceRow row = PerformanceRow::from(performance, index, readDistanceUnit());
    if (listed)
        m_model.replaceRow(*listed, row);
    else
        m_model.addRow(row);
}

void PerformancesFeed::performanceRemoved(std::uint32_t index)
{
    supersede(index);
    if (const std::optional<int> listed = m_model.findRecord(index))
        m_model.removeRowAt(*listed);
}

void PerformancesFeed::routeChanged(const Route& route)
{
    mergeAll();
    m_model.updateRoute(route, readDistanceUnit());
}
