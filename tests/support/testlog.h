#pragma once

#include "data/performance.h"
#include "data/routerecord.h"
#include "loggenerator.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

/**
 * How every test and benchmark makes a log: performances and routes built with the program's own
 * record classes, then the performances file and its routes.dat each written whole. The records
 * are those of a LogGenerator (a large log, made as it is written), those a test lists, or both,
 * the generated ones first.
 */
class TestLog final {
public:
    /** A performance by its fields; a field left out holds what a new record holds. */
    struct PerformanceFields {
        Date date;
        quint16 route = 0;
        ElapsedTime time;
        QString notes;
        quint8 effort = 2;
        qint8 temperature = 0;
        quint8 weight = 0;
        quint8 heartRate = 0;
        quint8 status = 0;

        Performance record() const;
    };

    /** A route by its fields; a field left out holds what a new record holds. */
    struct RouteFields {
        QString name;
        float distance = 0.0f;
        char rating = 0;
        QString description;
        quint8 paceUnits = 0;
        quint8 status = 0;

        RouteRecord record() const;
    };

    TestLog() = default;
    /** The log `generator` makes: its performances and its routes. */
    explicit TestLog(const LogGenerator& generator);

    TestLog& add(const Performance& performance);
    TestLog& add(const PerformanceFields& fields);
    template <typename Performances>
    TestLog& addAll(const Performances& performances)
    {
        for (const Performance& performance : performances)
            add(performance);
        return *this;
    }
    TestLog& addRoute(const RouteRecord& route);
    TestLog& addRoute(const RouteFields& fields);
    /** Marks the performances at `indexes` deleted, as the program's delete leaves them. */
    TestLog& markDeleted(std::initializer_list<std::uint32_t> indexes);
    /** Bytes that follow the last whole record, as a write cut short leaves them. */
    TestLog& withTail(const QByteArray& bytes);

    std::uint32_t performanceCount() const;
    Performance performance(std::uint32_t index) const;
    std::size_t routeCount() const;
    RouteRecord route(std::size_t number) const;

    /** The bytes of the performances file, tail and all. */
    QByteArray performancesBytes() const;
    QByteArray routesBytes() const;

    /** Writes the performances at `logPath` and routes.dat beside it, making the folder; returns `logPath`. */
    QString write(const QString& logPath) const;
    /** Writes the performances file at `path`, replacing it, and returns `path`. */
    QString writePerformances(const QString& path) const;
    /** Writes routes.dat in `directory`, replacing it, and returns its path. */
    QString writeRoutes(const QString& directory) const;

    static QByteArray encoded(const Performance& performance);
    static QByteArray encoded(const RouteRecord& route);

private:
    QByteArray performancesBytes(std::uint32_t first, std::uint32_t count) const;
    std::uint32_t generatedPerformances() const;
    std::size_t generatedRoutes() const;

    std::optional<LogGenerator> m_generator;
    std::vector<Performance> m_performances;
    std::vector<RouteRecord> m_routes;
    std::vector<std::uint32_t> m_deleted;
    QByteArray m_tail;
};
