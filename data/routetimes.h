#pragma once

#include <QtGlobal>

#include "data/performance.h"

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class PerformancesFile;

/**
 * The timed live performances of a log, ranked per route: what the rank line and each route's
 * best are read from without reading the log again. Built in the pass that opens the log and
 * kept up to date by every save and delete. Performances without a time (0:00:00) do not rank.
 * It keeps eight bytes a record, no dates: the one date a rank line names is read from the log.
 * Used on the thread that owns the log store.
 */
class RouteTimes final {
    /**
     * One slot per record index; seconds 0 marks a record that does not rank. Slots are left
     * uninitialised when allocated (so a million of them cost no extra pass) and always written
     * whole, as a zero Entry where nothing ranks.
     */
    struct Entry {
        quint16 route;
        quint16 secondsLow;
        quint16 secondsHigh;

        /** Six bytes rather than eight: the pass writes a million of them. */
        static Entry of(quint32 seconds, quint16 route)
        {
            return Entry{route, static_cast<quint16>(seconds & 0xffffu), static_cast<quint16>(seconds >> 16)};
        }
        quint32 seconds() const { return quint32{secondsLow} | (quint32{secondsHigh} << 16); }
    };

    /**
     * Allocates without zeroing, since the pass that opens the log writes every slot once, and
     * asks for large pages for a large log, so that a million slots cost a few page faults.
     */
    template <typename T>
    struct SlotAllocator {
        using value_type = T;
        SlotAllocator() = default;
        template <typename U>
        SlotAllocator(const SlotAllocator<U>&) noexcept
        {
        }
        T* allocate(std::size_t n) { return static_cast<T*>(allocateSlots(n * sizeof(T))); }
        void deallocate(T* memory, std::size_t) noexcept { std::free(memory); }
        template <typename U>
        void construct(U* place) noexcept
        {
            ::new (static_cast<void*>(place)) U;
        }
        template <typename U, typename... Args>
        void construct(U* place, Args&&... args)
        {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
        friend bool operator==(const SlotAllocator&, const SlotAllocator&) { return true; }
    };
    static void* allocateSlots(std::size_t bytes);
    using Entries = std::vector<Entry, SlotAllocator<Entry>>;

public:
    /** A timed performance as the index holds it. */
    struct Timed {
        std::uint32_t index = 0;
        int seconds = 0;

        friend bool operator==(const Timed&, const Timed&) = default;
    };

    /** Where one timed performance stands among those of its route. */
    struct Standing {
        quint16 route = 0;
        int seconds = 0;
        /** 1 for the fastest; performances with equal times share a place. */
        std::uint32_t place = 1;
        /** Whether another performance of the route has exactly this time. */
        bool tied = false;
        /** The timed performances of the route, this one included. */
        std::uint32_t of = 1;
        /** The fastest performance of the route other than this one; none when it is alone. */
        std::optional<Timed> fastestOther;
    };

    /**
     * Collects the records of the pass that opens the log: one slot per record and each route's
     * fastest, nothing more, so that the pass stays nearly as cheap as the bare read. The ranks
     * are sorted afterwards on a worker thread (see `finish`).
     */
    class Builder final {
    public:
        explicit Builder(std::uint32_t records = 0);
        /** Takes the live record at `index`; records come in ascending index order. */
        void add(std::uint32_t index, const Performance& performance);
        /**
         * The index; each route's times are sorted on a worker thread meanwhile. The routes'
         * bests are known at once; the first rank or change waits for the sort to end.
         */
        RouteTimes finish();

    private:
        Entries m_entries;
        std::uint32_t m_next = 0;
        /**
         * A long pass keeps each route's fastest key by route number as it goes. A pass too short
         * to pay for that table has one slot that every record writes and nobody reads (so that
         * the pass needs no test for it), and `finish` finds its bests among the slots.
         */
        bool m_bestsInPass = false;
        quint16 m_routeMask = 0;
        std::vector<quint64> m_best;
    };

    RouteTimes();
    ~RouteTimes();
    RouteTimes(RouteTimes&& other) noexcept;
    RouteTimes& operator=(RouteTimes&& other) noexcept;
    RouteTimes(const RouteTimes&) = delete;
    RouteTimes& operator=(const RouteTimes&) = delete;

    /** The index of every live record of `file`. */
    static RouteTimes of(const PerformancesFile& file);

    /** Takes the performance now stored at `index`, in place of what the index held there. */
    void store(std::uint32_t index, const Performance& performance);
    /**
     * Takes new performances stored at `first` on, sorting each route they touch once; returns
     * the routes whose best that moved.
     */
    std::vector<quint16> storeNew(std::uint32_t first, const std::vector<Performance>& performances);
    /**
     * Takes `performance` (none: the record is deleted now) at `index` in place of what the index
     * held there; returns the routes whose best that moved, the one the record ranked under and
     * the one it is on now.
     */
    std::vector<quint16> replace(std::uint32_t index, const Performance* performance);
    /** Forgets the performance at `index` (deleted). */
    void remove(std::uint32_t index);
    /**
     * Forgets the performances at first to first + n - 1 (deleted together), going over each
     * route they ranked under once; returns the routes whose best that moved.
     */
    std::vector<quint16> removeRange(std::uint32_t first, std::uint32_t n);
    void clear();

    /** Where the performance at `index` stands; none for a deleted or untimed one. */
    std::optional<Standing> standingOf(std::uint32_t index) const;
    /** Whether the performance at `index` has its route's fastest time (ties all count). */
    bool isRouteBest(std::uint32_t index) const;
    /** The fastest performance of `route`, the first stored among equal times. */
    std::optional<Timed> bestOf(quint16 route) const;
    /** How many timed live performances `route` has. */
    std::uint32_t timedCount(quint16 route) const;
    /** The route the index holds the performance at `index` under; none when it is not ranked. */
    std::optional<quint16> routeOf(std::uint32_t index) const;

private:
    static quint64 keyOf(quint32 seconds, std::uint32_t index) { return (quint64{seconds} << 32) | index; }
    static std::uint32_t indexOfKey(quint64 key) { return static_cast<std::uint32_t>(key & 0xffffffffu); }
    static int secondsOfKey(quint64 key) { return static_cast<int>(key >> 32); }
    static constexpr quint64 kNoBest = ~quint64{0};
    using RouteKeys = std::unordered_map<quint16, std::vector<quint64>>;
    using RouteBests = std::unordered_map<quint16, quint64>;

    /** The index of a finished pass; each route's keys are sorted on a worker meanwhile. */
    RouteTimes(Entries entries, RouteBests best);

    static RouteBests bestsOfSlots(const Entries& entries);
    static RouteBests bestsOfTable(const std::vector<quint64>& best);
    static RouteKeys keysSortedByCounting(const Entry* entries, std::size_t count);
    static RouteKeys keysSortedTogether(const Entry* entries, std::size_t count);
    const std::vector<quint64>* keysOf(quint16 route) const;

    /** Brings the best of `route` up to date once keys of it were taken out; a route left without keys leaves the tables. */
    void keysRemoved(quint16 route);
    Timed timedOf(quint64 key) const;
    const Entry* rankedEntry(std::uint32_t index) const;
    /** Waits for the worker's sort, if one is running, and takes its result. */
    void settle() const;
    static RouteKeys sortedKeys(const Entry* entries, std::size_t count);

    Entries m_entries;
    /**
     * The per-route tables hold the routes that have timed performances and no others (a log of
     * ten records does not pay for 65,536 route numbers, whatever numbers its routes have); a
     * save on another route adds it, and a route they do not hold has no times.
     *
     * m_best: the key of each route's fastest, right from the start.
     */
    RouteBests m_best;
    mutable RouteKeys m_byRoute;
    mutable std::future<RouteKeys> m_sorting;
};

// Inline: the pass that opens the log calls it a million times.
inline void RouteTimes::Builder::add(std::uint32_t index, const Performance& performance)
{
    if (index >= m_entries.size()) [[unlikely]]
        m_entries.resize(std::size_t{index} + 1);
    // The slots of deleted records before this one rank nothing.
    for (; m_next < index; ++m_next)
        m_entries[m_next] = Entry{0, 0, 0};
    m_next = index + 1;
    const auto seconds = static_cast<quint32>(performance.time.totalSeconds());
    m_entries[index] = Entry::of(seconds, performance.routeNumber);
    if (seconds == 0)
        return;
    quint64& best = m_best[performance.routeNumber & m_routeMask];
    best = std::min(best, keyOf(seconds, index));
}
