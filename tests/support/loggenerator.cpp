/*
 * Computes the records of a large log from their numbers alone, with no random source or stored
 * state, so they can be made in any order and come out the same. The writers hand the whole recipe
 * to TestLog.
 */
#include "loggenerator.h"

#include "testlog.h"

#include <QDate>
#include <QDir>

// The product wraps at 32 bits, as unsigned arithmetic may. Both `routes` and `years` must be
// above 0, being divisors here.
Performance LogGenerator::performance(std::uint32_t index) const
{
    // A cheap, fixed mix of the index, so neighbouring records differ.
    const std::uint32_t mix = index * 2654435761u;
    Performance p;
    // With deletedEvery 4, indexes 3, 7 and 11 are deleted. Testing for 0 first avoids a division
    // by zero.
    p.status = deletedEvery != 0 && index % deletedEvery == deletedEvery - 1 ? PerformanceRecord::kDeleted : 0;
    p.date.year = static_cast<quint16>(firstYear + (mix >> 8) % years);
    p.date.month = static_cast<quint8>(1 + (mix >> 4) % 12);
    // Stopping at 28 keeps the day valid in every month.
    p.date.day = static_cast<quint8>(1 + (mix >> 12) % 28);
    if (inDateOrder && records > 0) {
        const qint64 days = QDate(firstYear, 1, 1).daysTo(QDate(firstYear + years, 1, 1));
        // Index 500 of 1000 over the default 10957 days gives day 5478, 31 Dec 2004. The 64-bit
        // product matters: a million records would overflow 32 bits.
        const QDate date = QDate(firstYear, 1, 1).addDays(static_cast<qint64>(index) * days / records);
        p.date = Date{static_cast<quint8>(date.day()), static_cast<quint8>(date.month()), static_cast<quint16>(date.year())};
    }
    p.routeNumber = static_cast<quint16>(index % routes);
    p.time.hours = static_cast<quint8>((mix >> 16) % 3);
    p.time.minutes = static_cast<quint8>((mix >> 18) % 60);
    p.time.seconds = static_cast<quint8>((mix >> 24) % 60);
    p.setNotesText(QStringLiteral("Workout %1").arg(index));
    p.effort = static_cast<quint8>(mix % 5);
    p.temperature = static_cast<qint8>(static_cast<int>(mix % 50) - 10);
    p.weight = static_cast<quint8>(60 + mix % 30);
    p.heartRate = static_cast<quint8>(120 + mix % 60);
    return p;
}

RouteRecord LogGenerator::route(quint16 number) const
{
    RouteRecord r;
    r.setNameText(QStringLiteral("Route %1").arg(number));
    // Runs from 3 to 12.5 km, then repeats from route 20.
    r.distance = 3.0f + static_cast<float>(number % 20) * 0.5f;
    r.rating = static_cast<char>('A' + number % 5);
    r.setDescriptionText(QStringLiteral("The loop number %1").arg(number));
    r.paceUnits = static_cast<quint8>(number % 3);
    return r;
}

void LogGenerator::writePerformances(const QString& path) const
{
    TestLog(*this).writePerformances(path);
}

void LogGenerator::writeRoutes(const QString& directory) const
{
    TestLog(*this).writeRoutes(directory);
}

QString LogGenerator::writeLog(const QString& directory, const QString& name) const
{
    const QString path = QDir(directory).filePath(name);
    writePerformances(path);
    writeRoutes(directory);
    return path;
}
