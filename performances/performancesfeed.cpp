#include "performances/performancesfeed.h"

#include "data/logstore.h"
#include "data/units.h"
#include "performances/performancesmodel.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iterator>

namespace {

/** Holds the loader's reading for as long as it lives. */
class LoaderHold final {
public:
    LoaderHold(PerformancesLoader* loader, bool reading) : m_loader(reading ? loader : nullptr)
    {
        if (m_loader)
            m_loader->holdReading();
    }
    ~LoaderHold()
    {
        if (m_loader)
            m_loader->resumeReading();
    }
    LoaderHold(const LoaderHold&) = delete;
    LoaderHold& operator=(const LoaderHold&) = delete;

private:
    PerformancesLoader* m_loader;
};

} // namespace

PerformancesFeed::PerformancesFeed(LogStore& store, const DateKey& key, PerformancesModel& model, QObject* parent)
    : QObject(parent), m_store(store), m_key(key), m_model(model)
{
    m_listTimer.setSingleShot(true);
    connect(&m_listTimer, &QTimer::timeout, this, &PerformancesFeed::listSome);
    connect(&m_store, &LogStore::performanceAdded, this, &PerformancesFeed::showAddedRecord);
    connect(&m_store, &LogStore::performanceChanged, this, &PerformancesFeed::showRecord);
    connect(&m_store, &LogStore::performanceRemoved, this, &PerformancesFeed::performanceRemoved);
    connect(&m_store, &LogStore::routeChanged, this, &PerformancesFeed::routeChanged);
    connect(&m_store, &LogStore::distanceUnitChanged, this, &PerformancesFeed::distanceUnitChanged);
    // Each route's best is asked of the log's route times when a row is shown, never stored in the rows.
    LogStore* log = &m_store;
    m_model.setRouteBest([log](std::uint32_t record) { return log->isRouteBest(record); });
    connect(&m_store, &LogStore::routeBestChanged, &m_model, &PerformancesModel::routeBestMoved);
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
    m_loaderDone = false;
    m_stopping = false;
    m_firstBatch = true;
    m_loader->start();
}

void PerformancesFeed::requestStop()
{
    m_stopping = true;
    if (m_loader)
        m_loader->requestStop();
}

void PerformancesFeed::takeBatch(const PerformancesLoader::BatchPtr& batch)
{
    // The window is closing: what still comes would only be listed to be thrown away.
    if (m_stopping)
        return;
    for (const Route& route : batch->routes)
        m_model.noteRoute(route);
    if (m_firstBatch) {
        m_firstBatch = false;
        // Room for the rows to come, so that the list is not copied as it grows.
        m_model.reserveRows(static_cast<std::size_t>(m_model.rowCount()) + batch->expectedRows + batch->expectedRows / 16);
    }
    m_expectedRows = batch->expectedRows;
    m_readRecords = batch->readRecords;
    m_records = batch->records;
    m_lastReceived = batch->last;
    if (!batch->rows.empty())
        m_pending.push_back(batch);
    if (!m_listTimer.isActive())
        m_listTimer.start(0);
}

void PerformancesFeed::listSome()
{
    // Slices are listed until a part of a frame is used up; the view lays out and paints before
    // the next turn.
    QElapsedTimer turn;
    turn.start();
    while (!m_pending.empty() && turn.elapsed() < kTurnBudgetMs) {
        const PerformancesLoader::Batch& batch = *m_pending.front();
        const std::size_t n = std::min(kMostRowsPerSlice, batch.rows.size() - m_pendingOffset);
        listRows(std::span<const PerformanceRow>(batch.rows).subspan(m_pendingOffset, n), batch.sortedBy);
        m_listedRows += n;
        m_pendingOffset += n;
        if (m_pendingOffset == batch.rows.size()) {
            m_pending.pop_front();
            m_pendingOffset = 0;
        }
    }
    if (!m_pending.empty())
        m_listTimer.start(0);
    m_percent = std::max(m_percent, percentDone());
    emit progressChanged(m_percent);
    announceEndWhenListed();
}

void PerformancesFeed::listRows(std::span<const PerformanceRow> rows, PerformanceRowOrder::Kind sortedBy)
{
    // The loader waits while the rows go in. The view gives each row memory of its own in its
    // headings, touched first by a read; memory touched while another thread of the program
    // runs costs that thread's processor a flush of its address cache for every page, which
    // makes taking rows in three times as slow. The loader is not waited for: it stops before
    // its next record.
    const LoaderHold hold(m_loader.get(), m_loading && !m_loaderDone);
    if (m_touched.empty() && !m_distanceUnit) {
        m_model.addSortedRows(rows, sortedBy);
        return;
    }
    std::vector<PerformanceRow> kept;
    kept.reserve(rows.size());
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(kept), [this](const PerformanceRow& row) { return m_touched.count(row.index) == 0; });
    // Rows the loader read before the distance unit changed build their paces in the new one.
    if (m_distanceUnit) {
        for (PerformanceRow& row : kept)
            row.setDistanceUnit(*m_distanceUnit);
    }
    m_model.addSortedRows(kept, sortedBy);
}

int PerformancesFeed::percentDone() const
{
    if (m_lastReceived && m_pending.empty())
        return 100;
    // Reading a record and listing a row cost about the same: the work is the records to read
    // and the rows to list.
    const double work = static_cast<double>(m_records) + static_cast<double>(std::max(m_expectedRows, m_listedRows));
    if (work == 0)
        return 0;
    const double done = static_cast<double>(m_readRecords) + static_cast<double>(m_listedRows);
    // Short of the last row the list is never all there, whatever the estimate says.
    return std::min(99, static_cast<int>(done * 100 / work));
}

void PerformancesFeed::finishLoad(bool stopped)
{
    m_loaderDone = true;
    m_stopped = stopped;
    if (stopped) {
        m_pending.clear();
        m_pendingOffset = 0;
        m_listTimer.stop();
    }
    announceEndWhenListed();
}

void PerformancesFeed::announceEndWhenListed()
{
    if (!m_loading || !m_loaderDone || !m_pending.empty())
        return;
    m_loading = false;
    m_touched.clear();
    m_model.releaseSpareRoom();
    emit loadFinished(m_stopped);
}

void PerformancesFeed::noteTouched(std::uint32_t index)
{
    // What the loader brings for this record, now or later, is older than the notification.
    if (m_loading)
        m_touched.insert(index);
}

void PerformancesFeed::showAddedRecord(const Performance& performance, std::uint32_t index)
{
    // A record just added, or brought back by an undo, is listed nowhere yet: no row to look for
    // among a million.
    showRecordAt(performance, index, std::nullopt);
}

void PerformancesFeed::showRecord(const Performance& performance, std::uint32_t index)
{
    showRecordAt(performance, index, m_model.findRecord(index));
}

void PerformancesFeed::showRecordAt(const Performance& performance, std::uint32_t index, std::optional<int> listed)
{
    noteTouched(index);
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
    noteTouched(index);
    if (const std::optional<int> listed = m_model.findRecord(index))
        m_model.removeRowAt(*listed);
}

void PerformancesFeed::routeChanged(const Route& route)
{
    m_model.updateRoute(route, readDistanceUnit());
}

void PerformancesFeed::distanceUnitChanged(DistanceUnit unit)
{
    m_distanceUnit = unit;
    m_model.setDistanceUnit(unit);
}
