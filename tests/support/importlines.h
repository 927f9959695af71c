#pragma once

// The lines of a CSV file to import, for the tests of what an import stores.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ImportLines {

/**
 * A header and `count` lines, line i on routes[i % n] with a distance of 3 + i % n km, a date,
 * a time and the note "line i". A route that is new to the log is created from its first line.
 */
inline QByteArray csv(int count, const QStringList& routes)
{
    QByteArray text = "date,route,distance,time,notes\n";
    const int n = static_cast<int>(routes.size());
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("2026-%1-%2,%3,%4,0:%5:%6,line %7\n")
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(routes.at(i % n))
                    .arg(3 + i % n)
                    .arg(15 + i % 40, 2, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .toUtf8();
    return text;
}

} // namespace ImportLines
