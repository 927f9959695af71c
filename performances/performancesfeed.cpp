#include "performances/performancesfeed.h"

#include "data/logstore.h"
#include "data/units.h"
#include "performances/performancesmodel.h"

#include <algorithm>
#include <iterator>

PerformancesFeed::PerformancesFeed(LogStore& store, const DateKey& key, PerformancesModel& model, QObject* parent)
    : QObject(parent), m_store(store), m_key(key), m_model(model)
{
    m_mergeTimer.setSingleShot(true);
    connect(&m_mergeTimer, &QTimer::timeout, this, &PerformancesFeed::mergeSome);

    connect(&m_store, &LogStore::performanceAdded, this, &PerformancesFeed::showRecord);
    connect(&m_store, &LogStore::performanceChanged, this, &PerformancesFeed::showRecord);
    connect(&m_store, &LogStore::performanceRemoved, this, &PerformancesFeed::performanceRemoved);
    connect(&m_store, &LogStore::routeChanged, this, &PerformancesFeed::routeChanged);
    connect(&m_store, &LogStore::distanceUnitChanged, this, &PerformancesFeed::distanceUnitChanged);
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
    m_endAnnounced = false;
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
    PerformancesLoader::BatchPtr kept = batch;
    if (!m_superseded.empty()) {
        auto filtered = std::make_shared<PerformancesLoader::Batch>();
        std::copy_if(batch->rows.begin(), batch->rows.end(), std::back_inserter(filtered->rows),
                     [this](const PerformanceRow& row) { return !m_superseded.count(row.index); });
        kept = std::move(filtered);
    }
    if (!kept->rows.empty()) {
        m_pendingRows += kept->rows.size();
        m_pending.push_back(std::move(kept));
    }
    m_receivedEnd = std::max(m_receivedEnd, batch->scannedEnd);
    m_superseded.erase(m_superseded.begin(), m_superseded.lower_bound(m_receivedEnd));
    emit progressChanged(batch->percent);
    // Batches that queued up meanwhile are taken first, then merged together.
    if (m_pendingRows > 0 && !m_mergeTimer.isActive())
        m_mergeTimer.start(0);
}

std::vector<PerformanceRow> PerformancesFeed::takePending(std::size_t most)
{
    std::vector<PerformanceRow> rows;
    rows.reserve(std::min(most, m_pendingRows));
    while (rows.size() < most && !m_pending.empty()) {
        const std::vector<PerformanceRow>& front = m_pending.front()->rows;
        const std::size_t n = std::min(most - rows.size(), front.size() - m_pendingOffset);
        const auto first = front.begin() + static_cast<std::ptrdiff_t>(m_pendingOffset);
        rows.insert(rows.end(), first, first + static_cast<std::ptrdiff_t>(n));
        m_pendingOffset += n;
        if (m_pendingOffset == front.size()) {
            m_pending.pop_front();
            m_pendingOffset = 0;
        }
    }
    m_pendingRows -= rows.size();
    if (m_distanceUnit) {
        for (PerformanceRow& row : rows)
            row.setDistanceUnit(*m_distanceUnit);
    }
    return rows;
}

void PerformancesFeed::mergeSome()
{
    m_model.addRows(takePending(kMaxRowsPerMerge));
    if (m_pendingRows > 0)
        m_mergeTimer.start(kPauseBetweenMergesMs);
    else
        announceEndWhenMerged();
}

void PerformancesFeed::mergeAll()
{
    m_mergeTimer.stop();
    if (m_pendingRows == 0)
        return;
    m_model.addRows(takePending(m_pendingRows));
    announceEndWhenMerged();
}

void PerformancesFeed::finishLoad(bool stopped)
{
    m_loading = false;
    m_superseded.clear();
    if (stopped) {
        // The window is closing: what still waits would only be merged to be thrown away.
        m_pending.clear();
        m_pendingOffset = 0;
        m_pendingRows = 0;
        m_mergeTimer.stop();
        m_endAnnounced = true;
        emit loadFinished(true);
        return;
    }
    announceEndWhenMerged();
}

void PerformancesFeed::announceEndWhenMerged()
{
    if (m_loading || m_endAnnounced || m_pendingRows > 0)
        return;
    m_endAnnounced = true;
    emit loadFinished(false);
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

void PerformancesFeed::distanceUnitChanged(DistanceUnit unit)
{
    m_distanceUnit = unit;
    m_model.setDistanceUnit(unit);
}
