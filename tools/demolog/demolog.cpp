/*
 * Builds a made-up training log in memory and writes it out as two record files. The constructor
 * turns the kRoutes table into route records, then walks through two years of days, where routeFor
 * picks a route by weekday and a performance is worked out from that route's plan, the progress so
 * far and random noise. The index into kRoutes ties the two halves together: it is stored as the
 * route number of a performance and is also the order of the route records. writeTo only reads the
 * two finished lists.
 */
#include "tools/demolog/demolog.h"

#include "data/performancesfile.h"
#include "data/routesfile.h"
#include "data/units.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace {

/** One of the five routes, and what running it asks of the runner. */
struct RoutePlan {
    const char* name;
    float kilometres;
    char rating;
    // Stored with the route only; the times are worked out in seconds per kilometre whatever the
    // unit.
    PaceUnit paceUnit;
    const char* description;
    double paceFactor; // seconds per kilometre against the runner's flat pace
    int effort;        // the usual effort, 0 "Very Hard" to 4 "Very Easy"
};

// Order matters: routeFor returns indexes into this table, so moving a row changes which route is
// run on which day.
constexpr std::array<RoutePlan, 5> kRoutes = {{
    {"Park Loop", 5.0f, 'B', PaceUnit::Kph, "Twice round the park, flat and fast", 0.97, 2},
    {"River Path", 10.0f, 'A', PaceUnit::Kph, "Along the river to the old bridge and back", 1.0, 2},
    {"Station Hill", 6.4f, 'C', PaceUnit::MinPerMile, "Up Station Hill four times, jog down", 1.14, 0},
    {"Lake Circuit", 21.1f, 'A', PaceUnit::MinPerMile, "The half marathon round the lake", 1.06, 1},
    {"Forest Trail", 8.0f, 'C', PaceUnit::Mph, "Soft ground under the pines", 1.1, 3},
}};

constexpr std::array<const char*, 14> kNotes = {
    "Felt strong all the way",     "Windy on the bridge",          "New shoes, a little stiff",
    "Easy recovery pace",          "Rain the whole way",           "Negative split",
    "Tired legs after work",       "Ran with the club",            "Hot, took water at halfway",
    "Icy in places, careful",      "Best run for weeks",           "Stitch at 3 km",
    "Early start before breakfast", "Headwind on the way back",
};

/** Which route, if any, the runner takes on a weekday (Monday 1 .. Sunday 7) of a given week. */
int routeFor(int weekday, int week)
{
    switch (weekday) {
    case 1:
        return 0;
    case 3:
        return 1;
    case 5:
        return week % 2 == 0 ? 2 : 4;
    case 7:
        return week % 2 == 0 ? 3 : 1;
    default:
        return -1;
    }
}

// Rounds to whole seconds before splitting, so a carry reaches the minutes: 59.7 becomes 1 minute
// 0 seconds, not 60 seconds.
ElapsedTime elapsed(double seconds)
{
    const int total = static_cast<int>(std::lround(seconds));
    return ElapsedTime{.hours = static_cast<quint8>(total / 3600),
                       .minutes = static_cast<quint8>(total / 60 % 60),
                       .seconds = static_cast<quint8>(total % 60)};
}

} // namespace

DemoLog::DemoLog(const QDate& lastDay, unsigned seed)
{
    addRoutes();
    addPerformances(lastDay, seed);
}

void DemoLog::addRoutes()
{
    for (const RoutePlan& plan : kRoutes) {
        RouteRecord route;
        route.setNameText(QString::fromLatin1(plan.name));
        route.distance = plan.kilometres;
        route.rating = plan.rating;
        route.paceUnits = static_cast<quint8>(plan.paceUnit);
        route.setDescriptionText(QString::fromLatin1(plan.description));
        m_routes.push_back(route);
    }
}

void DemoLog::addPerformances(const QDate& lastDay, unsigned seed)
{
    // All values come from this one generator in a fixed sequence, so adding, dropping or moving a
    // draw changes the rest of the log for the same seed.
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_int_distribution<int> percent(0, 99);
    const QDate firstDay = lastDay.addYears(-2).addDays(1);
    // One less than the number of days covered, so progress runs from exactly 0 on the first day
    // to 1 on the last.
    const double days = static_cast<double>(firstDay.daysTo(lastDay));

    for (QDate day = firstDay; day <= lastDay; day = day.addDays(1)) {
        // Weeks are counted in sevens from the first day, not from Monday.
        const int route = routeFor(day.dayOfWeek(), static_cast<int>(firstDay.daysTo(day) / 7));
        // Now and then a run is missed: a cold, a trip, a late evening at work.
        if (route < 0 || percent(random) < 12)
            continue;
        const RoutePlan& plan = kRoutes[static_cast<std::size_t>(route)];
        const double progress = static_cast<double>(firstDay.daysTo(day)) / days;
        // Summer is warm, winter cold; the runner gets fitter and a little lighter over the two years.
        const double season = std::cos(2 * std::numbers::pi * (day.dayOfYear() - 200) / 365.25);
        // The season term peaks at 1 on day 200 and falls to -1 half a year later, so the mean
        // swings between 21 and 1 degrees.
        const double temperature = 11 + 10 * season + 3 * noise(random);
        const double flatPace = 345 - 40 * progress + 6 * noise(random) + (temperature > 22 ? 8 : 0);
        // The noise mostly rounds to 0 and now and then shifts the effort by a step or more; the
        // clamp keeps it on the scale for routes planned at 0.
        const int effort = std::clamp(plan.effort + static_cast<int>(std::lround(0.7 * noise(random))), 0, 4);

        Performance p;
        p.date = Date{.day = static_cast<quint8>(day.day()), .month = static_cast<quint8>(day.month()),
                      .year = static_cast<quint16>(day.year())};
        p.routeNumber = static_cast<quint16>(route);
        // On the first day without noise the Park Loop takes 345 * 0.97 * 5 = 1673 seconds, or
        // 27:53.
        p.time = elapsed(flatPace * plan.paceFactor * plan.kilometres);
        p.effort = static_cast<quint8>(effort);
        p.temperature = static_cast<qint8>(std::lround(temperature));
        p.weight = static_cast<quint8>(std::lround(78 - 5 * progress + 0.6 * noise(random)));
        // A lower effort number is a harder run, hence the minus: 172 at effort 0 on the first
        // day, 134 at effort 4 on the last.
        p.heartRate = static_cast<quint8>(std::lround(172 - 8 * effort - 6 * progress + 3 * noise(random)));
        if (percent(random) < 35)
            p.setNotesText(QString::fromLatin1(kNotes[static_cast<std::size_t>(percent(random)) % kNotes.size()]));
        m_performances.push_back(p);
    }
}

void DemoLog::writeTo(const QString& directory, const QString& logName) const
{
    const QDir into(directory);
    RoutesFile routes(into.filePath(QString::fromLatin1(RoutesFile::kFileName)), RecordFile::OpenMode::CreateOrReplace);
    for (const RouteRecord& route : m_routes)
        routes.append(route);
    PerformancesFile log;
    log.open(into.filePath(logName), RecordFile::OpenMode::CreateOrReplace);
    for (const Performance& performance : m_performances)
        log.append(performance);
    log.close();
}
