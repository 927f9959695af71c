#pragma once

// The changes the crash child makes to its log, step by step from a seed: the child makes them
// through the log store, and the crash test replays them on bytes in memory to know what the
// log must hold after any number of acknowledged steps.

#include "data/performance.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <cstdint>
#include <vector>

class CrashScript final {
public:
    enum class Kind { Add, Edit, Delete };
    struct Step {
        Kind kind = Kind::Add;
        std::uint32_t index = 0;
        Performance performance;
    };

    explicit CrashScript(quint32 seed) : m_random(seed) {}

    /** The next step for a log of `count` records. */
    Step next(std::uint32_t count)
    {
        Step step;
        const quint32 roll = m_random.bounded(100u);
        step.kind = count == 0 || roll < 50 ? Kind::Add : roll < 80 ? Kind::Edit : Kind::Delete;
        step.index = step.kind == Kind::Add ? count : m_random.bounded(count);
        Performance& p = step.performance;
        p.date = Date{static_cast<quint8>(1 + m_random.bounded(28u)), static_cast<quint8>(1 + m_random.bounded(12u)),
                      static_cast<quint16>(1990 + m_random.bounded(40u))};
        p.routeNumber = static_cast<quint16>(m_random.bounded(5u));
        p.time = ElapsedTime{static_cast<quint8>(m_random.bounded(3u)), static_cast<quint8>(m_random.bounded(60u)),
                             static_cast<quint8>(m_random.bounded(60u))};
        p.weight = static_cast<quint8>(m_random.bounded(256u));
        p.setNotesText(QStringLiteral("step %1 of a run that may be killed at any moment").arg(m_random.generate()));
        return step;
    }

    /** What `step` does to the records of a log. */
    static void apply(const Step& step, std::vector<QByteArray>& records)
    {
        QByteArray record(PerformanceRecord::kSize, '\0');
        switch (step.kind) {
        case Kind::Add:
            step.performance.encode(record.data());
            records.push_back(record);
            break;
        case Kind::Edit:
            step.performance.encode(record.data());
            records[step.index] = record;
            break;
        case Kind::Delete:
            records[step.index][0] = static_cast<char>(PerformanceRecord::kDeleted);
            break;
        }
    }

private:
    QRandomGenerator m_random;
};
