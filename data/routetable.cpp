/*
 * Holds the routes in a map by number behind one mutex. Lookups by number use the map's key, while
 * lookups by name walk the routes and stop at the first match. Results are copied while the lock
 * is held, so a caller's route is unaffected by later edits.
 */
#include "data/routetable.h"

void RouteTable::clear()
{
    std::lock_guard guard(m_mutex);
    m_routes.clear();
}

bool RouteTable::add(const Route& route)
{
    std::lock_guard guard(m_mutex);
    // emplace does not overwrite: its flag is false when the number is taken, and the route
    // already there stays.
    return m_routes.emplace(route.number, route).second;
}

bool RouteTable::update(const Route& route)
{
    std::lock_guard guard(m_mutex);
    const auto it = m_routes.find(route.number);
    if (it == m_routes.end())
        return false;
    it->second = route;
    return true;
}

void RouteTable::remove(quint16 number)
{
    std::lock_guard guard(m_mutex);
    m_routes.erase(number);
}

std::optional<Route> RouteTable::findByNumber(quint16 number) const
{
    std::lock_guard guard(m_mutex);
    const auto it = m_routes.find(number);
    if (it == m_routes.end())
        return std::nullopt;
    return it->second;
}

std::optional<Route> RouteTable::findByName(const QString& name) const
{
    // The lock must not be held yet, because findByNameBytes takes the same non-recursive mutex
    // and would deadlock. The table may thus change between the search by bytes and the search by
    // shown name below.
    if (const std::optional<QByteArray> stored = Route::storedName(name)) {
        if (std::optional<Route> route = findByNameBytes(*stored))
            return route;
    }
    // A name of an older 8-bit program is shown as Windows-1252, whose bytes the text does not
    // encode back to; every byte decodes to a character of its own, so the shown name finds it.
    std::lock_guard guard(m_mutex);
    for (const auto& [number, route] : m_routes) {
        if (route.name == name)
            return route;
    }
    return std::nullopt;
}

std::optional<Route> RouteTable::findByNameBytes(const QByteArray& nameBytes) const
{
    std::lock_guard guard(m_mutex);
    for (const auto& [number, route] : m_routes) {
        if (route.nameBytes == nameBytes)
            return route;
    }
    return std::nullopt;
}

std::vector<Route> RouteTable::all() const
{
    std::lock_guard guard(m_mutex);
    std::vector<Route> routes;
    // Reserving under the same lock as the copying means the size cannot change in between.
    routes.reserve(m_routes.size());
    for (const auto& entry : m_routes)
        routes.push_back(entry.second);
    return routes;
}

std::size_t RouteTable::size() const
{
    std::lock_guard guard(m_mutex);
    return m_routes.size();
}
