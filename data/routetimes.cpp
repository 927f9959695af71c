/*
 * Ranks the timed performances of each route, so that places and best times can be looked up
 * without reading the log again. Three structures must agree: m_entries has a slot of seconds and
 * route per record index, m_byRoute a sorted key list per route, and m_best that list's first key.
 * A key holds the seconds from bit 32 up and the index below, so keys order by time, then index.
 * Builder::finish hands the slots to a worker that sorts the lists; settle() must collect its
 * result before lists are read or slots changed.
 */
#include "data/routetimes.h"

#include "data/performancesfile.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace {

// One place for each value of a 16-bit route number, 65,536 in all, so a route number can index
// these tables without a range check.
constexpr std::size_t kRoutes = std::size_t{std::numeric_limits<quint16>::max()} + 1;
/**
 * From this many records on, the pass keeps each route's fastest in a table by route number and
 * the worker counts the routes' times out in one (each at most a few bytes a record); below it
 * both work from the timed slots alone.
 */
constexpr std::uint32_t kTablesFrom = kRoutes;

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
    // The low 11 bits of the seconds are sorted first, then the high 11. The second pass keeps the
    // order of the first among equal high digits, which is what makes the result right. 3000
    // seconds goes to bucket 952 and then to bucket 1, as 3000 = 1 * 2048 + 952.
    for (int shift = 32; shift < 32 + 2 * kBits; shift += kBits) {
        std::size_t counts[kBuckets + 1] = {};
        for (const quint64 key : keys)
            ++counts[((key >> shift) & (kBuckets - 1)) + 1];
        // Counts were stored one place up, so after this sum counts[b] is the number of keys with
        // a smaller digit, which is where bucket b starts in `scratch`.
        for (std::size_t b = 1; b <= kBuckets; ++b)
            counts[b] += counts[b - 1];
        // Taking the keys front to back puts equal digits down in the order they came, so equal
        // times stay in index order without the index ever being compared.
        for (const quint64 key : keys)
            scratch[counts[(key >> shift) & (kBuckets - 1)]++] = key;
        // The next pass reads what this one wrote. After two swaps the sorted keys are back in the
        // buffer `keys` came with.
        keys.swap(scratch);
    }
}

} // namespace

void* RouteTimes::allocateSlots(std::size_t bytes)
{
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    void* memory = nullptr;
    if (bytes >= 2 * kLargePage) {
        // aligned_alloc is given a size that is a multiple of the alignment, so 5 MiB becomes 6
        // MiB. Blocks below 4 MiB take the plain malloc path.
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        memory = std::aligned_alloc(kLargePage, rounded);
        if (memory)
            madvise(memory, rounded, MADV_HUGEPAGE); // advice only: without it the memory just fault in smaller pages
    } else {
        // malloc(0) may return null, which would be taken for a lack of memory below, so an empty
        // request asks for one byte.
        memory = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

// A route number masked with 0xffff stays itself and one masked with 0 becomes 0, so the masked
// number always lies inside m_best, whether that has 65,536 places or one.
RouteTimes::Builder::Builder(std::uint32_t records)
    : m_entries(records), m_bestsInPass(records >= kTablesFrom), m_routeMask(m_bestsInPass ? 0xffffu : 0u),
      m_best(m_bestsInPass ? kRoutes : 1, kNoBest)
{
}

RouteTimes RouteTimes::Builder::finish()
{
    // Gives the slots from m_next to the end zero seconds, the mark of a slot that is not ranked.
    // The scans that follow read the slots to the last one.
    for (; m_next < m_entries.size(); ++m_next)
        m_entries[m_next] = Entry{0, 0, 0};
    m_next = 0;
    // Has to come before the slots are moved out below, because bestsOfSlots reads them.
    RouteBests best = m_bestsInPass ? bestsOfTable(m_best) : bestsOfSlots(m_entries);
    m_best.assign(m_best.size(), kNoBest);
    RouteTimes times(std::move(m_entries), std::move(best));
    m_entries = Entries();
    return times;
}

RouteTimes::RouteBests RouteTimes::bestsOfTable(const std::vector<quint64>& best)
{
    RouteBests bests;
    for (std::size_t route = 0; route < best.size(); ++route) {
        if (best[route] != kNoBest)
            bests.emplace(static_cast<quint16>(route), best[route]);
    }
    return bests;
}

RouteTimes::RouteBests RouteTimes::bestsOfSlots(const Entries& entries)
{
    RouteBests bests;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].seconds() == 0)
            continue;
        // The smallest key is the fastest time and, among equal times, the lowest index: 1500
        // seconds at index 7 wins over 1500 seconds at index 9.
        const quint64 key = keyOf(entries[i].seconds(), static_cast<std::uint32_t>(i));
        const auto [found, added] = bests.try_emplace(entries[i].route, key);
        if (!added)
            found->second = std::min(found->second, key);
    }
    return bests;
}

// The best times are ready as soon as this returns, while the sorted lists follow from the worker.
// bestOf and isRouteBest therefore answer without waiting, whereas standingOf and timedCount wait
// in settle().
RouteTimes::RouteTimes(Entries entries, RouteBests best) : m_entries(std::move(entries)), m_best(std::move(best))
{
    // The worker reads the slots through a pointer: they stay where they are until settle().
    m_sorting = std::async(std::launch::async, &RouteTimes::sortedKeys, m_entries.data(), m_entries.size());
}

// Works from the pointer and count alone and touches no object, so a RouteTimes may be moved while
// this runs. Both ways give the same lists and differ in the memory and work they need.
RouteTimes::RouteKeys RouteTimes::sortedKeys(const Entry* entries, std::size_t count)
{
    return count >= kTablesFrom ? keysSortedByCounting(entries, count) : keysSortedTogether(entries, count);
}

RouteTimes::RouteKeys RouteTimes::keysSortedByCounting(const Entry* entries, std::size_t count)
{
    // Counting first lets each route's list be reserved at its exact size, so the second pass over
    // the slots appends without reallocating.
    std::vector<std::uint32_t> sizes(kRoutes, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].seconds() != 0)
            ++sizes[entries[i].route];
    }
    std::vector<std::vector<quint64>> table(kRoutes);
    for (std::size_t route = 0; route < kRoutes; ++route)
        table[route].reserve(sizes[route]);
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].seconds() != 0)
            table[entries[i].route].push_back(keyOf(entries[i].seconds(), static_cast<std::uint32_t>(i)));
    }
    // Shared by the routes, so its buffer is reused from one long list to the next.
    std::vector<quint64> scratch;
    RouteKeys keys;
    for (std::size_t route = 0; route < kRoutes; ++route) {
        if (table[route].empty())
            continue;
        sortKeys(table[route], scratch);
        keys.emplace(static_cast<quint16>(route), std::move(table[route]));
    }
    return keys;
}

RouteTimes::RouteKeys RouteTimes::keysSortedTogether(const Entry* entries, std::size_t count)
{
    // Grouped by route, keeping index order within each, so that each route's run is sorted as above.
    std::vector<std::pair<quint16, quint64>> timed;
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].seconds() != 0)
            timed.emplace_back(entries[i].route, keyOf(entries[i].seconds(), static_cast<std::uint32_t>(i)));
    }
    // The sort must be stable: sortKeys expects each list in index order, because its counting
    // passes look at the seconds alone.
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    RouteKeys keys;
    std::vector<quint64> scratch;
    for (auto run = timed.begin(); run != timed.end();) {
        const quint16 route = run->first;
        // The run ends at the first key of another route or at the end of `timed`. The inner loop
        // moves `run` up to `end`, which starts the next route.
        const auto end = std::find_if(run, timed.end(), [route](const auto& t) { return t.first != route; });
        std::vector<quint64>& list = keys[route];
        list.reserve(static_cast<std::size_t>(end - run));
        for (; run != end; ++run)
            list.push_back(run->second);
        sortKeys(list, scratch);
    }
    return keys;
}

RouteTimes::RouteTimes() = default;

RouteTimes::~RouteTimes()
{
    // The worker may still be reading m_entries, so the slots must not be freed before it is done.
    settle();
}

// A move takes a sort still running along: the slots it reads move with their vector, which keeps
// its buffer, so the load that made them does not wait for the sort.
RouteTimes::RouteTimes(RouteTimes&& other) noexcept
{
    m_entries = std::move(other.m_entries);
    m_best = std::move(other.m_best);
    m_byRoute = std::move(other.m_byRoute);
    m_sorting = std::move(other.m_sorting);
    // The future has already been moved away, so the settle() inside clear() finds nothing to wait
    // for and the move does not block.
    other.clear();
}

RouteTimes& RouteTimes::operator=(RouteTimes&& other) noexcept
{
    if (this != &other) {
        // This object's own sort may be reading the slots that the next line replaces, so it has
        // to end first. The sort of `other` may go on running.
        settle();
        m_entries = std::move(other.m_entries);
        m_best = std::move(other.m_best);
        m_byRoute = std::move(other.m_byRoute);
        m_sorting = std::move(other.m_sorting);
        other.clear();
    }
    return *this;
}

void RouteTimes::settle() const
{
    // get() waits for the worker, rethrows what it threw and leaves the future invalid, so later
    // calls do nothing. The result replaces m_byRoute as a whole: a change made to the lists
    // before this call would be lost, which is why the editing methods settle first.
    if (m_sorting.valid())
        m_byRoute = m_sorting.get();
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
    // The old key is found from the seconds and route still in the slot, so it has to go before
    // the slot is overwritten. A deleted or untimed performance then simply leaves the slot empty.
    remove(index);
    const int seconds = performance.time.totalSeconds();
    if (performance.isDeleted() || seconds == 0)
        return;
    // An index past the end also creates the slots between, with zero seconds, so they count as
    // unranked.
    if (index >= m_entries.size())
        m_entries.resize(std::size_t{index} + 1, Entry{0, 0, 0});
    m_entries[index] = Entry::of(static_cast<quint32>(seconds), performance.routeNumber);
    std::vector<quint64>& keys = m_byRoute[performance.routeNumber];
    const quint64 key = keyOf(static_cast<quint32>(seconds), index);
    // Inserting at the lower bound keeps the list sorted, so its front is again the route's best.
    keys.insert(std::lower_bound(keys.begin(), keys.end(), key), key);
    m_best[performance.routeNumber] = keys.front();
}

std::vector<quint16> RouteTimes::replace(std::uint32_t index, const Performance* performance)
{
    // At most two routes can be affected: the one the slot was ranked under and the one it moves
    // to. A null `performance` means removal. The bests must be noted before the change, as store
    // and remove update m_best.
    std::vector<quint16> touched;
    if (const std::optional<quint16> oldRoute = routeOf(index))
        touched.push_back(*oldRoute);
    if (performance && (touched.empty() || touched.front() != performance->routeNumber))
        touched.push_back(performance->routeNumber);
    std::vector<std::optional<Timed>> bestsBefore;
    for (const quint16 route : touched)
        bestsBefore.push_back(bestOf(route));
    if (performance)
        store(index, *performance);
    else
        remove(index);
    std::vector<quint16> moved;
    for (std::size_t i = 0; i < touched.size(); ++i) {
        // The result names just the routes whose best differs, so an edit that leaves the fastest
        // time alone returns an empty list.
        if (bestOf(touched[i]) != bestsBefore[i])
            moved.push_back(touched[i]);
    }
    return moved;
}

// The slots from `first` on must not be ranked yet. They are overwritten without removing an old
// key, which would otherwise stay in its route's list. Use store or replace for a record that is
// already there.
std::vector<quint16> RouteTimes::storeNew(std::uint32_t first, const std::vector<Performance>& performances)
{
    settle();
    // Each touched route's new keys go after its sorted ones, are sorted, and merged in once.
    struct Touched {
        quint16 route;
        std::size_t sortedSize;
        std::optional<Timed> bestBefore;
    };
    std::vector<Touched> touched;
    m_entries.resize(std::max(m_entries.size(), std::size_t{first} + performances.size()), Entry{0, 0, 0});
    for (std::size_t i = 0; i < performances.size(); ++i) {
        const Performance& p = performances[i];
        const auto index = static_cast<std::uint32_t>(first + i);
        const auto seconds = p.isDeleted() ? 0u : static_cast<quint32>(p.time.totalSeconds());
        // A deleted or untimed performance gets zero seconds, so its slot exists but is not ranked
        // and adds no key.
        m_entries[index] = Entry::of(seconds, p.routeNumber);
        if (seconds == 0)
            continue;
        std::vector<quint64>& keys = m_byRoute[p.routeNumber];
        // Noted before the first new key is appended: sortedSize marks where the sorted part ends,
        // and m_best still has the old best because it is not updated until the merge.
        if (std::none_of(touched.begin(), touched.end(), [&p](const Touched& t) { return t.route == p.routeNumber; }))
            touched.push_back(Touched{.route = p.routeNumber, .sortedSize = keys.size(), .bestBefore = bestOf(p.routeNumber)});
        keys.push_back(keyOf(seconds, index));
    }
    std::vector<quint16> moved;
    for (const Touched& t : touched) {
        std::vector<quint64>& keys = m_byRoute[t.route];
        // The position is kept as a number and turned into an iterator here, as the appends may
        // have moved the list. With three old keys and two new ones, places 3 and 4 are sorted and
        // then merged with places 0 to 2.
        const auto middle = keys.begin() + static_cast<std::ptrdiff_t>(t.sortedSize);
        std::sort(middle, keys.end());
        std::inplace_merge(keys.begin(), middle, keys.end());
        m_best[t.route] = keys.front();
        if (bestOf(t.route) != t.bestBefore)
            moved.push_back(t.route);
    }
    return moved;
}

void RouteTimes::remove(std::uint32_t index)
{
    settle();
    const Entry* entry = rankedEntry(index);
    if (!entry)
        return;
    // Copied out because `entry` points into the slot that is cleared at the end.
    const quint16 route = entry->route;
    const auto found = m_byRoute.find(route);
    if (found != m_byRoute.end()) {
        std::vector<quint64>& keys = found->second;
        const quint64 key = keyOf(entry->seconds(), index);
        // The index is part of the key, so it matches this record alone, even when others on the
        // route have the same time.
        const auto at = std::lower_bound(keys.begin(), keys.end(), key);
        if (at != keys.end() && *at == key)
            keys.erase(at);
    }
    keysRemoved(route);
    m_entries[index] = Entry{0, 0, 0};
}

// Brings m_best back in line after keys were taken from a route's list. A route with no key left
// loses both its list and its best, so bestOf gives nothing for it and no list stays behind empty.
void RouteTimes::keysRemoved(quint16 route)
{
    const auto found = m_byRoute.find(route);
    if (found == m_byRoute.end() || found->second.empty()) {
        if (found != m_byRoute.end())
            m_byRoute.erase(found);
        m_best.erase(route);
        return;
    }
    m_best[route] = found->second.front();
}

std::vector<quint16> RouteTimes::removeRange(std::uint32_t first, std::uint32_t n)
{
    settle();
    // The sum is made in 64 bits because first + n could wrap: 4,294,967,290 + 10 would become 4
    // in 32 bits. The end is then cut to the slots that exist, so a range past them removes
    // nothing.
    const auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(m_entries.size(), std::uint64_t{first} + n));
    std::vector<quint16> touched;
    for (std::uint32_t index = first; index < end; ++index) {
        const Entry* entry = rankedEntry(index);
        // The route has to be read before the slot is zeroed below; `touched` takes each route
        // once.
        if (entry && std::find(touched.begin(), touched.end(), entry->route) == touched.end())
            touched.push_back(entry->route);
        m_entries[index] = Entry{0, 0, 0};
    }
    std::vector<quint16> moved;
    for (const quint16 route : touched) {
        // m_best still has the old value although the slots are already cleared, because
        // keysRemoved is what updates it.
        const std::optional<Timed> bestBefore = bestOf(route);
        // One pass per touched route drops all keys of the range and leaves the others in order,
        // so no new sort is needed.
        if (const auto found = m_byRoute.find(route); found != m_byRoute.end())
            std::erase_if(found->second, [first, end](quint64 key) { return indexOfKey(key) >= first && indexOfKey(key) < end; });
        keysRemoved(route);
        if (bestOf(route) != bestBefore)
            moved.push_back(route);
    }
    return moved;
}

void RouteTimes::clear()
{
    // Waits for a running sort, which reads the slots about to be released.
    settle();
    m_entries = Entries();
    m_best = RouteBests();
    m_byRoute = RouteKeys();
}

// Gives null for an index past the slots and for a slot with zero seconds, so callers treat
// unknown, deleted and untimed records alike. The pointer holds until the slots are resized, moved
// or replaced.
const RouteTimes::Entry* RouteTimes::rankedEntry(std::uint32_t index) const
{
    if (index >= m_entries.size() || m_entries[index].seconds() == 0)
        return nullptr;
    return &m_entries[index];
}

// Waits for the sort if it is still running. The list is lent, not copied, so it must not be kept
// across an edit.
const std::vector<quint64>* RouteTimes::keysOf(quint16 route) const
{
    settle();
    const auto found = m_byRoute.find(route);
    return found == m_byRoute.end() ? nullptr : &found->second;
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
    const std::vector<quint64>* routeKeys = keysOf(entry->route);
    if (!routeKeys)
        return std::nullopt; // every ranked slot's route has its keys; nothing to rank against otherwise
    const std::vector<quint64>& keys = *routeKeys;
    // Index 0 makes the smallest key a time can have, so the two searches enclose the keys with
    // exactly this time. For times 1500, 1600, 1600 and 1700, a 1600 gets positions 1 and 3: place
    // 2, tied, of 4. The 1700 then has place 4, since place counts the strictly faster ones plus
    // one.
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
    if (!entry)
        return false;
    const auto best = m_best.find(entry->route);
    // Compares seconds and not indexes, so each performance that equals the best time counts as a
    // best, while bestOf names just the one with the lowest index.
    return best != m_best.end() && secondsOfKey(best->second) == static_cast<int>(entry->seconds());
}

std::optional<RouteTimes::Timed> RouteTimes::bestOf(quint16 route) const
{
    const auto best = m_best.find(route);
    if (best == m_best.end())
        return std::nullopt;
    return timedOf(best->second);
}

std::uint32_t RouteTimes::timedCount(quint16 route) const
{
    const std::vector<quint64>* keys = keysOf(route);
    return keys ? static_cast<std::uint32_t>(keys->size()) : 0u;
}

// Reads the slot alone and needs no settled lists; an unranked record has no route here.
std::optional<quint16> RouteTimes::routeOf(std::uint32_t index) const
{
    const Entry* entry = rankedEntry(index);
    if (!entry)
        return std::nullopt;
    return entry->route;
}
