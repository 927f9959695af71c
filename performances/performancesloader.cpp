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
 * above the rows already handed over (an old workout entered late) is held back; the held-back
 * rows are sorted once at the end and merged in as the last batch. The first thousand rows tell
 * whether the log is kept in date order at all: when it is not, every row is held back, and the
 * list, sorted once, is only appended to.
 */
class PerformancesLoader::Fill final {
public:
    Fill(PerformancesLoader& loader, std::uint32_t count)
        : m_loader(loader), m_count(count), m_known(65536, false), m_distanceUnit(loader.m_distanceUnit)
    {
        startBatch();
    }

    enum class Step { Next, RouteMissing };

    Step take(std::uint32_t index, const PerformanceFields& fields)
    {
        if (!DateKeys::matchesDateKey(m_loader.m_key, fields.date))
            return Step::Next;
        if (!know(fields.routeNumber))
            return Step::RouteMissing;
        // A log in no order is sorted once at the end: its rows go straight to the held-back ones.
        (m_stored == Stored::InNoOrder ? m_heldBack : m_part).push_back(PerformanceRow::from(fields, index, m_distanceUnit));
        ++m_matched;
        return Step::Next;
    }

    /** Every record from `first` on has been read: the part read last goes out. */
    void endPart(std::uint32_t first)
    {
        m_read = m_count - first;
        if (m_stored == Stored::Unknown) {
            if (m_part.size() < kRowsToJudgeOrder && first > 0)
                return;
            m_stored = isMostlyInDateOrder(m_part) ? Stored::InDateOrder : Stored::InNoOrder;
            if (m_stored == Stored::InNoOrder)
                m_heldBack.reserve(m_part.size() + static_cast<std::size_t>(static_cast<double>(m_part.size()) / m_read * first));
        }
        if (m_stored == Stored::InNoOrder) {
            m_heldBack.insert(m_heldBack.end(), m_part.begin(), m_part.end());
            m_part.clear();
            // No rows yet, but the reading has gone on: the progress shows it.
            send(false);
            return;
        }
        // The rows that would go above the last row handed over wait for the end. The others join
        // the rows carried over from the parts before; of those, the rows newer than the newest
        // row of this part go out, since the records still to read are older still. A row older
        // than its neighbours in the file (an old workout entered late) is carried along until
        // its place comes, instead of ending the list early.
        const bool lastPart = first == 0;
        std::reverse(m_part.begin(), m_part.end());
        if (!carryInOrder(lastPart))
            carrySorted(lastPart);
        m_part.clear();
        if (!m_batch->rows.empty()) {
            m_tail = m_batch->rows.back();
            m_haveTail = true;
        }
        send(false);
    }

    /** Hands over the rows held back, sorted, and with them the end of the fill. */
    void finish()
    {
        // Rows read before the order of the log was known, or carried over (a fill that ended early).
        m_heldBack.insert(m_heldBack.end(), m_part.begin(), m_part.end());
        m_heldBack.insert(m_heldBack.end(), m_carry.begin(), m_carry.end());
        m_part.clear();
        m_carry.clear();
        if (m_stored == Stored::InNoOrder && m_heldBack.size() > 2 * kFirstScreenRows)
            sendNewestFirst();
        PerformanceRowSort::sort(m_heldBack, m_order);
        m_batch->rows = std::move(m_heldBack);
        m_heldBack = {};
        send(true);
    }

private:
    enum class Stored { Unknown, InDateOrder, InNoOrder };

    /**
     * The usual part of a log kept in date order, read backwards: its rows, turned round, are
     * newest first and no newer than the rows carried, so they need no sort; the rows held back
     * are those before the first that is not newer than the last row handed over. Returns false,
     * touching nothing, for a part in any other order.
     */
    bool carryInOrder(bool lastPart)
    {
        if (!std::is_sorted(m_part.begin(), m_part.end(), m_order))
            return false;
        const auto kept = m_haveTail ? std::partition_point(m_part.begin(), m_part.end(),
                                                            [this](const PerformanceRow& row) { return m_order(row, m_tail); })
                                     : m_part.begin();
        if (kept != m_part.end() && !m_carry.empty() && m_order(*kept, m_carry.back()))
            return false;
        m_heldBack.insert(m_heldBack.end(), m_part.begin(), kept);
        // Of the rows carried, those newer than the newest row kept from this part go out.
        const auto ready = lastPart || kept == m_part.end()
            ? m_carry.end()
            : std::partition_point(m_carry.begin(), m_carry.end(), [&](const PerformanceRow& row) { return m_order(row, *kept); });
        if (kept == m_part.end() && !lastPart) {
            m_batch->rows.clear();
            return true;
        }
        m_batch->rows.assign(m_carry.begin(), ready);
        m_carry.erase(m_carry.begin(), ready);
        if (lastPart)
            m_batch->rows.insert(m_batch->rows.end(), kept, m_part.end());
        else
            m_carry.insert(m_carry.end(), kept, m_part.end());
        return true;
    }

    /** Any other part: its rows join the rows carried, which are sorted again. */
    void carrySorted(bool lastPart)
    {
        const std::size_t carried = m_carry.size();
        for (const PerformanceRow& row : m_part) {
            if (m_haveTail && m_order(row, m_tail))
                m_heldBack.push_back(row);
            else
                m_carry.push_back(row);
        }
        if (m_carry.size() == carried && !lastPart)
            return;
        PerformanceRow newestRead;
        if (!lastPart)
            newestRead = *std::min_element(m_carry.begin() + static_cast<std::ptrdiff_t>(carried), m_carry.end(), m_order);
        PerformanceRowSort::sort(m_carry, m_order);
        const auto ready = lastPart ? m_carry.end()
                                    : std::partition_point(m_carry.begin(), m_carry.end(),
                                                           [&](const PerformanceRow& row) { return m_order(row, newestRead); });
        m_batch->rows.assign(m_carry.begin(), ready);
        m_carry.erase(m_carry.begin(), ready);
    }

    /** Rows of a log in no order handed over before the rest is sorted, to fill the first screen. */
    static constexpr std::size_t kFirstScreenRows = 1024;

    /**
     * The newest rows of all go out first, picked out without sorting the rest: a sample of the
     * rows gives a date that about twice a screenful of rows reach, and every row of that date
     * or newer goes, so that the rest all belong after them whatever the sample showed.
     */
    void sendNewestFirst()
    {
        constexpr std::size_t kSample = 4096;
        std::vector<PerformanceRow> sample;
        sample.reserve(kSample);
        const std::size_t step = std::max<std::size_t>(1, m_heldBack.size() / kSample);
        for (std::size_t i = 0; i < m_heldBack.size(); i += step)
            sample.push_back(m_heldBack[i]);
        const std::size_t rank = std::min(sample.size() - 1, 2 * kFirstScreenRows * sample.size() / m_heldBack.size());
        std::nth_element(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(rank), sample.end(), m_order);
        const Date threshold = sample[rank].date;
        const auto isNewest = [threshold](const PerformanceRow& row) { return PerformanceRowOrder::compareDates(row.date, threshold) >= 0; };
        // One pass: the newest rows go out, the others close up behind them.
        auto kept = m_heldBack.begin();
        for (const PerformanceRow& row : m_heldBack) {
            if (isNewest(row))
                m_batch->rows.push_back(row);
            else
                *kept++ = row;
        }
        m_heldBack.erase(kept, m_heldBack.end());
        PerformanceRowSort::sort(m_batch->rows, m_order);
        send(false);
    }

    /** Rows read before the order of the log is judged. */
    static constexpr std::size_t kRowsToJudgeOrder = 1000;

    /** Whether at most one in ten neighbours in the file goes back in time. */
    static bool isMostlyInDateOrder(const std::vector<PerformanceRow>& rows)
    {
        std::size_t backwards = 0;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            if (PerformanceRowOrder::compareDates(rows[i].date, rows[i - 1].date) < 0)
                ++backwards;
        }
        return backwards * 10 <= rows.size();
    }

    void send(bool last)
    {
        m_listed += m_batch->rows.size();
        m_batch->last = last;
        m_batch->sortedBy = m_order.kind();
        m_batch->listedRows = m_listed;
        m_batch->expectedRows = last ? m_listed : expectedRows();
        m_batch->readRecords = last ? m_count : m_read;
        m_batch->records = m_count;
        m_loader.handOver(std::move(m_batch));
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
    /** Rows read and sorted, not yet handed over: records still to read may go above them. */
    std::vector<PerformanceRow> m_carry;
    PerformanceRow m_tail;
    bool m_haveTail = false;
    Stored m_stored = Stored::Unknown;
    std::uint32_t m_read = 0;
    std::size_t m_matched = 0;
    std::size_t m_listed = 0;
    const DistanceUnit m_distanceUnit;
};

PerformancesLoader::PerformancesLoader(std::shared_ptr<const PerformancesFile> file, const RouteTable& routes, const DateKey& key)
    : m_file(std::move(file)), m_routes(routes), m_key(key),
      // Read once: reading the profile costs about a millisecond, as much as a part of the log.
      m_distanceUnit(readDistanceUnit())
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
    resumeReading();
}

void PerformancesLoader::holdReading()
{
    m_held.store(true, std::memory_order_relaxed);
}

void PerformancesLoader::resumeReading()
{
    m_held.store(false, std::memory_order_relaxed);
    m_held.notify_all();
}

void PerformancesLoader::handOver(BatchPtr batch)
{
    m_handover.post([this, batch = std::move(batch)] { emit batchReady(batch); });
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
            m_file->forEachLiveFields(first, end, [&](std::uint32_t index, const PerformanceFields& fields) {
                if (m_held.load(std::memory_order_relaxed))
                    m_held.wait(true);
                if (stop.stop_requested()) {
                    stopped = true;
                    return false;
                }
                if (fill.take(index, fields) == Fill::Step::RouteMissing) {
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
            m_handover.post([this] { emit routeMissing(); });
    } catch (const CError& error) {
        m_handover.post([this, text = error.text()] { emit failed(text); });
    } catch (const std::exception& error) {
        m_handover.post([this, text = QString::fromLocal8Bit(error.what())] { emit failed(text); });
    }
    m_handover.post([this, stopped] { emit finished(stopped); });
}
