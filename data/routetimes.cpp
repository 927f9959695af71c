#include "data/routetimes.h"

#include "data/performancesfile.h"

#include <algorithm>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace {

/**
 * Sorts keys that were appended in index order by their seconds alone, keeping that order among
 * equal times: two counting passes of 11 bits cover every time a record can hold (255:255:255
 * is 933,555 seconds). Short lists are cheaper to sort directly.
 */
void sortKeys(std::vector<quint64>& keys, std::vector<quint64>& scratch)
{
    constexpr std::size_t kDirectBelow = 4096;
    if (keys.size() < kDirectBelow) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    constexpr int kBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    scratch.resize(keys.size());
    for (int shift = 32; shift < 32 + 2 * kBits; shift += kBits) {
        std::size_t counts[kBuckets + 1] = {};
        for (const quint64 key : keys)
            ++counts[((key >> shift) & (kBuckets - 1)) + 1];
        for (std::size_t b = 1; b <= kBuckets; ++b)
            counts[b] += counts[b - 1];
        for (const quint64 key : keys)
            scratch[counts[(key >> shift) & (kBuckets - 1)]++] = key;
        keys.swap(scratch);
    }
}

} // namespace

void* RouteTimes::allocateSlots(std::size_t bytes)
{
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    void* memory = nullptr;
    if (bytes >= 2 * kLargePage) {
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        memory = std::aligned_alloc(kLargePage, rounded);
        if (memory)
            madvise(memory, rounded, MADV_HUGEPAGE); // advice only: without it the memory just fault in smaller pages
    } else {
        memory = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

RouteTimes::Builder::Builder(std::uint32_t records) : m_entries(records) {}

void RouteTimes::Builder::growBestTo(quint16 route)
{
    m_best.resize(std::size_t{route} + 1, kNoBest);
}

RouteTimes RouteTimes::Builder::finish()
{
    for (; m_next < m_entries.size(); ++m_next)
        m_entries[m_next] = Entry{0, 0, 0};
    m_next = 0;
    RouteTimes times(std::move(m_entries), std::exchange(m_best, std::vector<quint64>()));
    m_entries = Entries();
    return times;
}

RouteTimes::RouteTimes(Entries entries, std::vector<quint64> best) : m_entries(std::move(entries)), m_best(std::move(best))
{
    // The worker reads the slots through a pointer: they stay where they are until settle().
    m_sorting = std::async(std::launch::async, &RouteTimes::sortedKeys, m_entries.data(), m_entries.size(), m_best.size());
}

RouteTimes::RouteKeys RouteTimes::sortedKeys(const Entry* entries, std::size_t count, std::size_t routes)
{
    // Every timed slot's route is below `routes`: the pass met it.
    std::vector<std::uint32_t> sizes(routes, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].seconds() != 0)
            ++sizes[entries[i].route];
    }
    RouteKeys keys(routes);
    for (std::size_t route = 0; route < routes; ++route)
        keys[route].reserve(sizes[route]);
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].seconds() != 0)
            keys[entries[i].route].push_back(keyOf(entries[i].seconds(), static_cast<std::uint32_t>(i)));
    }
    std::vector<quint64> scratch;
    for (std::vector<quint64>& route : keys)
        sortKeys(route, scratch);
    return keys;
}

RouteTimes::RouteTimes() = default;

RouteTimes::~RouteTimes()
{
    settle();
}

RouteTimes::RouteTimes(RouteTimes&& other) noexcept
{
    other.settle();
    m_entries = std::move(other.m_entries);
    m_best = std::move(other.m_best);
    m_byRoute = std::move(other.m_byRoute);
    other.clear();
}

RouteTimes& RouteTimes::operator=(RouteTimes&& other) noexcept
{
    if (this != &other) {
        settle();
        other.settle();
        m_entries = std::move(other.m_entries);
        m_best = std::move(other.m_best);
        m_byRoute = std::move(other.m_byRoute);
        other.clear();
    }
    return *this;
}

void RouteTimes::settle() const
{
    if (m_sorting.valid())
        m_byRoute = m_sorting.get();
}

void RouteTimes::growRoutesTo(quint16 route)
{
    const std::size_t size = std::size_t{route} + 1;
    if (m_best.size() < size)
        m_best.resize(size, kNoBest);
    if (m_byRoute.size() < size)
        m_byRoute.resize(size);
}

RouteTimes RouteTimes::of(const PerformancesFile& file)
{
    Builder builder(file.count());
    file.forEachLive(0, file.count(), [&builder](std::uint32_t index, const Performance& performance) {
        builder.add(index, performance);
        return true;
    });
    return builder.finish();
}

void RouteTimes::store(std::uint32_t index, const Performance& performance)
{
    settle();
    remove(index);
    const int seconds = performance.time.totalSeconds();
    if (performance.isDeleted() || seconds == 0)
        return;
    if (index >= m_entries.size())
        m_entries.resize(std::size_t{index} + 1, Entry{0, 0, 0});
    growRoutesTo(performance.routeNumber);
    m_entries[index] = Entry::of(static_cast<quint32>(seconds), performance.routeNumber);
    std::vector<quint64>& keys = m_byRoute[performance.routeNumber];
    const quint64 key = keyOf(static_cast<quint32>(seconds), index);
    keys.insert(std::lower_bound(keys.begin(), keys.end(), key), key);
    m_best[performance.routeNumber] = keys.front();
}

void RouteTimes::storeNew(std::uint32_t first, const std::vector<Performance>& performances)
{
    settle();
    // Each touched route's new keys go after its sorted ones, are sorted, and merged in once.
    std::vector<std::pair<quint16, std::size_t>> touched; // route, its sorted size before
    m_entries.resize(std::max(m_entries.size(), std::size_t{first} + performances.size()), Entry{0, 0, 0});
    for (std::size_t i = 0; i < performances.size(); ++i) {
        const Performance& p = performances[i];
        const auto index = static_cast<std::uint32_t>(first + i);
        const auto seconds = p.isDeleted() ? 0u : static_cast<quint32>(p.time.totalSeconds());
        m_entries[index] = Entry::of(seconds, p.routeNumber);
        if (seconds == 0)
            continue;
        growRoutesTo(p.routeNumber);
        std::vector<quint64>& keys = m_byRoute[p.routeNumber];
        if (std::none_of(touched.begin(), touched.end(), [&p](const auto& t) { return t.first == p.routeNumber; }))
            touched.emplace_back(p.routeNumber, keys.size());
        keys.push_back(keyOf(seconds, index));
    }
    for (const auto& [route, sortedSize] : touched) {
        std::vector<quint64>& keys = m_byRoute[route];
        const auto middle = keys.begin() + static_cast<std::ptrdiff_t>(sortedSize);
        std::sort(middle, keys.end());
        std::inplace_merge(keys.begin(), middle, keys.end());
        m_best[route] = keys.front();
    }
}

void RouteTimes::remove(std::uint32_t index)
{
    settle();
    const Entry* entry = rankedEntry(index);
    if (!entry)
        return;
    std::vector<quint64>& keys = m_byRoute[entry->route];
    const quint64 key = keyOf(entry->seconds(), index);
    const auto found = std::lower_bound(keys.begin(), keys.end(), key);
    if (found != keys.end() && *found == key)
        keys.erase(found);
    m_best[entry->route] = keys.empty() ? kNoBest : keys.front();
    m_entries[index] = Entry{0, 0, 0};
}

void RouteTimes::clear()
{
    settle();
    m_entries = Entries();
    m_best = std::vector<quint64>();
    m_byRoute = RouteKeys();
}

const RouteTimes::Entry* RouteTimes::rankedEntry(std::uint32_t index) const
{
    if (index >= m_entries.size() || m_entries[index].seconds() == 0)
        return nullptr;
    return &m_entries[index];
}

RouteTimes::Timed RouteTimes::timedOf(quint64 key) const
{
    return Timed{.index = indexOfKey(key), .seconds = secondsOfKey(key)};
}

std::optional<RouteTimes::Standing> RouteTimes::standingOf(std::uint32_t index) const
{
    const Entry* entry = rankedEntry(index);
    if (!entry)
        return std::nullopt;
    settle();
    const std::vector<quint64>& keys = m_byRoute[entry->route];
    const auto firstEqual = std::lower_bound(keys.begin(), keys.end(), keyOf(entry->seconds(), 0));
    const auto pastEqual = std::lower_bound(firstEqual, keys.end(), keyOf(entry->seconds() + 1, 0));
    Standing standing{
        .route = entry->route,
        .seconds = static_cast<int>(entry->seconds()),
        .place = static_cast<std::uint32_t>(firstEqual - keys.begin()) + 1,
        .tied = pastEqual - firstEqual > 1,
        .of = static_cast<std::uint32_t>(keys.size()),
        .fastestOther = std::nullopt,
    };
    if (keys.size() > 1)
        standing.fastestOther = timedOf(indexOfKey(keys.front()) != index ? keys[0] : keys[1]);
    return standing;
}

bool RouteTimes::isRouteBest(std::uint32_t index) const
{
    const Entry* entry = rankedEntry(index);
    return entry && secondsOfKey(m_best[entry->route]) == static_cast<int>(entry->seconds());
}

std::optional<RouteTimes::Timed> RouteTimes::bestOf(quint16 route) const
{
    if (route >= m_best.size() || m_best[route] == kNoBest)
        return std::nullopt;
    return timedOf(m_best[route]);
}

std::uint32_t RouteTimes::timedCount(quint16 route) const
{
    settle();
    return route < m_byRoute.size() ? static_cast<std::uint32_t>(m_byRoute[route].size()) : 0u;
}

std::optional<quint16> RouteTimes::routeOf(std::uint32_t index) const
{
    const Entry* entry = rankedEntry(index);
    if (!entry)
        return std::nullopt;
    return entry->route;
}
