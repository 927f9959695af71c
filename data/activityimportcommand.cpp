/*
 * Runs an import from the command line: finds the files, plans their activities against the open
 * log, prints a line for each, then stores the plan and prints a summary. Activity lines, "not
 * read" lines and the summary go to standard output; a wrong call and failures that stop the
 * import go to standard error. Everything is planned and printed before the store is changed, so
 * activity lines can appear even when storing then fails and the log gains nothing.
 */
#include "data/activityimportcommand.h"

#include "data/activityfile.h"
#include "data/activityfolder.h"
#include "data/activityimport.h"
#include "data/activitymatcher.h"
#include "data/logstore.h"
#include "data/matchtolerance.h"
#include "data/rankline.h"
#include "platform/cerror.h"
#include "platform/programpaths.h"
#include "platform/recordfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

QString distanceText(double metres, DistanceUnit unit)
{
    return QString::number(Units::fromMetres(metres, unit), 'f', 2) + (unit == DistanceUnit::Miles ? QStringLiteral(" miles") : QStringLiteral(" km"));
}

QString placeText(const PlannedActivity& planned, const ActivityPlan& plan, const LogStore& store)
{
    const ActivityMatch& match = planned.match;
    switch (match.kind) {
    case ActivityMatch::Kind::Route:
        // The plan holds just the route's number; the name is looked up for display, and the
        // number is shown when no route is found.
        if (const std::optional<Route> route = store.findRouteByNumber(match.routeNumber))
            return QStringLiteral("onto ") + route->name;
        return QStringLiteral("onto route %1").arg(match.routeNumber);
    case ActivityMatch::Kind::NewRoute:
        return QStringLiteral("onto a new route, ") + plan.newRoutes.at(match.newRoute).name;
    case ActivityMatch::Kind::Skip:
        break;
    }
    return QStringLiteral("skipped: ") + match.skipReason;
}

/** "run.fit: 12 Mar 2026 07:00, 0:41:12, 10.02 km, 151 bpm: onto River loop". */
QString activityLine(const PlannedActivity& planned, const ActivityPlan& plan, const LogStore& store, DistanceUnit unit)
{
    const Activity& activity = planned.activity;
    const Date date{static_cast<quint8>(activity.localDate.day()), static_cast<quint8>(activity.localDate.month()),
                    static_cast<quint16>(activity.localDate.year())};
    // All texts go into a single arg() call, which replaces the markers in one pass; with chained
    // calls a "%2" inside a file name would be taken for a marker. The clock time is the start
    // converted to local time, to agree with the local date beside it.
    QString line = QStringLiteral("%1: %2 %3, %4, %5")
                       .arg(QDir::toNativeSeparators(activity.path), RankLine::dateText(date),
                            activity.start.toLocalTime().time().toString(QStringLiteral("HH:mm")),
                            RankLine::durationText(activity.elapsedSeconds), distanceText(activity.distanceMetres, unit));
    if (activity.averageHeartRate)
        line += QStringLiteral(", %1 bpm").arg(*activity.averageHeartRate);
    return line + QStringLiteral(": ") + placeText(planned, plan, store);
}

/** Reads every file into the plan, printing a line for each activity or unread file. */
ActivityPlan readAll(const QStringList& files, const LogStore& store, DistanceUnit unit, QTextStream& out)
{
    // The routes and logged efforts are taken once, before the first file. Nothing is stored while
    // files are read, so they hold for the whole plan; repeats among the files are left to the
    // matcher.
    ActivityMatcher matcher(store.routes().all(), LoggedEfforts::of(*store.performances()), unit, MatchTolerance::readFraction());
    for (const QString& file : files) {
        // The matcher keeps one growing plan for all files, so the entries from this index on are
        // the ones the next file adds.
        const std::size_t before = matcher.plan().activities.size();
        matcher.add(ActivityFile::read(file));
        const ActivityPlan& plan = matcher.plan();
        // A refused file adds no activity but one entry to unreadFiles, so the last entry there is
        // this file's.
        if (plan.activities.size() == before)
            out << QDir::toNativeSeparators(file) << ": not read: " << plan.unreadFiles.back().problem << '\n';
        for (std::size_t i = before; i < plan.activities.size(); ++i)
            out << activityLine(plan.activities[i], plan, store, unit) << '\n';
    }
    return matcher.plan();
}

QString summary(const ActivityImport::Outcome& outcome, std::size_t unread)
{
    // With one performance, two new routes, nothing skipped and one unread file: "1 performance
    // imported, 2 new routes, 0 skipped; 1 file not read".
    QString text = QStringLiteral("%1 performance%2 imported, %3 new route%4, %5 skipped")
                       .arg(outcome.performances)
                       .arg(outcome.performances == 1 ? "" : "s")
                       .arg(outcome.routesCreated)
                       .arg(outcome.routesCreated == 1 ? "" : "s")
                       .arg(outcome.skipped);
    if (unread > 0)
        text += QStringLiteral("; %1 file%2 not read").arg(unread).arg(unread == 1 ? "" : "s");
    return text;
}

} // namespace

namespace ActivityImportCommand {

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Four arguments are the least that work: the program, the option, the log and one path.
    if (arguments.size() < 4) {
        std::fputs("usage: korvalo --import-activities LOG PATH...\n", stderr);
        return 2;
    }
    // The current folder has to be asked for before run(), which leaves it when it opens the log.
    ProgramPaths::setBasePath(ProgramPaths::basePathFrom(QCoreApplication::applicationFilePath(), QDir::currentPath()));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(arguments.at(2), arguments.mid(3), readDistanceUnit(), out, err);
}

int run(const QString& logPath, const QStringList& paths, DistanceUnit unit, QTextStream& out, QTextStream& err)
{
    // Tested before the log is opened or any file is searched for, so a refusal prints no activity
    // lines.
    if (RecordFile::isHeldElsewhere(logPath)) {
        err << "korvalo: " << logPath << " is open in Korvalo: close it there first, then import.\n";
        return 1;
    }
    // Opening the log enters its folder: the files are found first, from where the command was given.
    QStringList absolutePaths;
    for (const QString& path : paths)
        absolutePaths.append(QFileInfo(path).absoluteFilePath());
    const QStringList files = ActivityFolder::files(absolutePaths);
    // A named path that is not a folder stays in the list even if it does not exist, and gets its
    // own "not read" line later. With paths given, an empty list therefore means that they were
    // all folders and held no activity files.
    if (files.isEmpty()) {
        err << "korvalo: no GPX, TCX or FIT file in " << paths.join(QStringLiteral(", ")) << '\n';
        return 1;
    }
    try {
        LogStore store;
        store.openExisting(logPath);
        store.requireChangeable();
        const ActivityPlan plan = readAll(files, store, unit, out);
        out << summary(ActivityImport::store(store, plan), plan.unreadFiles.size()) << '\n';
        // By now the readable files' activities are stored: status 1 here reports unread files and
        // does not mean that the import was undone. Skipped activities do not affect the status.
        return plan.unreadFiles.empty() ? 0 : 1;
    } catch (const CError& error) {
        // The activity lines may still be in the stream's buffer; flushing puts them ahead of the
        // error when both streams reach the same terminal.
        out.flush();
        err << "korvalo: " << error.text() << '\n';
    }
    return 1;
}

} // namespace ActivityImportCommand
