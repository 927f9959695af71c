#pragma once

#include "data/route.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

/**
 * The live routes of the current directory, keyed by number and iterated in ascending order.
 * Every operation holds the table's lock, so the performances loader may look routes up while
 * the user edits them. Routes are handed out as copies: a caller keeps the number and looks the
 * route up again, so a route deleted meanwhile is noticed instead of left dangling.
 */
class RouteTable final {
public:
    void clear();
    /** Adds `route`; a route whose number is already present leaves the table unchanged. */
    bool add(const Route& route);
    /** Replaces the route with the same number; false when there is none. */
    bool update(const Route& route);
    void remove(quint16 number);

    std::optional<Route> findByNumber(quint16 number) const;
    /**
     * The first route, in ascending number order, whose stored name is `name`'s bytes exactly;
     * failing that, the first whose name shows as `name` (a name of an older 8-bit program).
     */
    std::optional<Route> findByName(const QString& name) const;
    /** The first route, in ascending number order, whose stored name (blanks around it removed) is `nameBytes`. */
    std::optional<Route> findByNameBytes(const QByteArray& nameBytes) const;
    std::vector<Route> all() const;
    std::size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::map<quint16, Route> m_routes;
};
