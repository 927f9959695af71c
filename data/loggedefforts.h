#pragma once

#include <QDate>
#include <QtGlobal>

#include <unordered_set>

class PerformancesFile;

/**
 * The efforts a log holds, as an import of activities tells them apart: a date, a route and a
 * time in seconds. An activity whose three are here is in the log already.
 */
class LoggedEfforts final {
public:
    /** The live performances of `file`, in one pass. */
    static LoggedEfforts of(const PerformancesFile& file);

    void add(const QDate& date, quint16 route, int seconds);
    bool contains(const QDate& date, quint16 route, int seconds) const;
    std::size_t size() const { return m_keys.size(); }

private:
    /** Day (22 bits from year 0), route (16 bits) and seconds (26 bits) in one number. */
    static quint64 keyOf(int year, int month, int day, quint16 route, int seconds);

    std::unordered_set<quint64> m_keys;
};
