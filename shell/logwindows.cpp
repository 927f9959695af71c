/*
 * Tracks windows through guarded pointers, which turn null when a window is destroyed elsewhere.
 * Closing for a load, announced by the store's signal, and final deletion both walk a copy of the
 * list, so changes to the list meanwhile cannot upset the loop.
 */
#include "shell/logwindows.h"

#include "data/logstore.h"

#include <QWidget>

LogWindows::LogWindows(LogStore& log, QObject* parent) : QObject(parent)
{
    connect(&log, &LogStore::aboutToLoad, this, &LogWindows::closeForLoad);
}

// Leaves the windows themselves alone; deleteAll is what destroys them.
LogWindows::~LogWindows() = default;

void LogWindows::adopt(QWidget* window, WindowRegistry::Lifetime lifetime)
{
    forgetDestroyed();
    for (const Held& held : m_held) {
        // A window already held keeps the lifetime it was first given.
        if (held.window == window)
            return;
    }
    m_held.append(Held{.window = window, .lifetime = lifetime});
}

QList<QWidget*> LogWindows::windows() const
{
    QList<QWidget*> alive;
    for (const Held& held : m_held) {
        if (held.window)
            alive.append(held.window.data());
    }
    return alive;
}

void LogWindows::closeForLoad()
{
    forgetDestroyed();
    // Closing may destroy a window and with it others it owns; the guarded pointers notice.
    const QList<Held> held = m_held;
    for (const Held& each : held) {
        if (each.window && each.lifetime == WindowRegistry::Lifetime::UntilLoad)
            each.window->close();
    }
}

void LogWindows::deleteAll()
{
    const QList<Held> held = m_held;
    m_held.clear();
    // If deleting one window takes a later one with it, the later pointer is null by its turn, and
    // deleting null does nothing.
    for (const Held& each : held)
        delete each.window.data();
}

void LogWindows::forgetDestroyed()
{
    m_held.removeIf([](const Held& held) { return held.window.isNull(); });
}
