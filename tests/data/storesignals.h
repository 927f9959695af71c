/*
 * Turns what a LogStore announces into text, so that a test can compare a whole course of events
 * with one list of strings. The constructor connects a lambda to each signal, all of them
 * appending to the same list, and take() hands that list over and leaves it empty. Signals sent
 * before the recorder exists are missed; calling take() between two steps keeps their lines apart.
 */
#pragma once

// Records every signal of a LogStore, in the order it came, as a short line with its arguments.

#include "data/logstore.h"

#include <QObject>
#include <QString>
#include <QStringList>

class StoreSignals final {
public:
    explicit StoreSignals(LogStore& store)
    {
        QObject* c = &m_context;
        QObject::connect(&store, &LogStore::aboutToLoad, c, [this] { m_lines << QStringLiteral("aboutToLoad"); });
        QObject::connect(&store, &LogStore::loaded, c, [this] { m_lines << QStringLiteral("loaded"); });
        QObject::connect(&store, &LogStore::routesReloaded, c, [this] { m_lines << QStringLiteral("routesReloaded"); });
        // The index is written first although the signal passes it second: index 4 with the notes
        // "Day 2" gives "performanceAdded 4 Day 2".
        QObject::connect(&store, &LogStore::performanceAdded, c, [this](const Performance& p, std::uint32_t index) {
            m_lines << QStringLiteral("performanceAdded %1 %2").arg(index).arg(p.notesText());
        });
        QObject::connect(&store, &LogStore::performanceChanged, c, [this](const Performance& p, std::uint32_t index) {
            m_lines << QStringLiteral("performanceChanged %1 %2").arg(index).arg(p.notesText());
        });
        QObject::connect(&store, &LogStore::performanceRemoved, c,
                         [this](std::uint32_t index) { m_lines << QStringLiteral("performanceRemoved %1").arg(index); });
        // The numbers are not padded, so 5 March 2026 reads 2026-3-5.
        QObject::connect(&store, &LogStore::performanceDated, c, [this](const Date& d) {
            m_lines << QStringLiteral("performanceDated %1-%2-%3").arg(d.year).arg(d.month).arg(d.day);
        });
        QObject::connect(&store, &LogStore::routeAdded, c, [this](const Route& route) {
            m_lines << QStringLiteral("routeAdded %1 %2").arg(route.number).arg(route.name);
        });
        QObject::connect(&store, &LogStore::routeChanged, c, [this](const Route& route) {
            m_lines << QStringLiteral("routeChanged %1 %2").arg(route.number).arg(route.name);
        });
        QObject::connect(&store, &LogStore::routesBatchDone, c, [this] { m_lines << QStringLiteral("routesBatchDone"); });
        QObject::connect(&store, &LogStore::routeRemoved, c,
                         [this](quint16 number) { m_lines << QStringLiteral("routeRemoved %1").arg(number); });
    }

    /** The lines recorded since the last call. */
    QStringList take() { return std::exchange(m_lines, {}); }

private:
    // Receiver of all the connections: they end when it is destroyed, so a store that outlives the
    // recorder no longer calls lambdas holding its pointer.
    QObject m_context;
    QStringList m_lines;
};
