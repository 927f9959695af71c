/*
 * Stores one entry per request kind; a pointer from find survives later additions, though
 * registering its kind again overwrites the entry.
 */
#include "shell/windowregistry.h"

void WindowRegistry::add(WindowRequest::Kind kind, Lifetime lifetime, Factory create)
{
    m_entries[kind] = Entry{.lifetime = lifetime, .create = std::move(create)};
}

const WindowRegistry::Entry* WindowRegistry::find(WindowRequest::Kind kind) const
{
    const auto found = m_entries.find(kind);
    return found == m_entries.end() ? nullptr : &found->second;
}
