/*
 * Resolves numeric ids to display texts from two sources: a hash of the program's own strings, and
 * a switch generated from the command list for menu hints. A lookup through text() tries the hash
 * first and falls through to the hints, so a string id hides a command of the same number. An id
 * found in neither gives a null QString, without any report.
 */
#include "resources/strings.h"

#include "resources/commands.h"

#include <QHash>

namespace Strings {

namespace {

const QHash<int, const char*>& table()
{
    // Built on the first call and then shared, so a lookup made while other files' globals are
    // being set up still finds it filled.
    static const QHash<int, const char*> strings = {
        {ProgramName, "Korvalo"},
        {RouteMustBeEntered, "Route must be entered."},
        {DateHeading, "Date"},
        {TimeHeading, "Time"},
        {DistanceHeading, "Distance"},
        {PaceHeading, "Pace"},
        {RouteDescriptionHeading, "Route Description"},
        {MonthHeading, "Month"},
        {CountHeading, "Count"},
        {AllYears, "All years"},
        {LoadingPerformances, "Loading performances..."},
        {Performances, "Performances"},
        {Summary, "Summary"},
        {Whoa, "Whoa!"},
        {UntitledNotSaved, "Untitled not saved. Are you sure you want to exit?"},
        {CouldNotSave, "Could not save the file because of an error."},
        {CouldNotOpen, "File could not be opened."},
        {Untitled, "Untitled"},
        {For, " for "},
        {YearHeading, "Year"},
        {AverageDistanceHeading, "Average Distance"},
        {Version, "Version: 1.1"},
        {ClickRightMouseButton, "Click right mouse button for context menu"},
    };
    return strings;
}

/** The hint of `commandId` in the command table, or none; a repeated id does not compile. */
const char* hintOf(int commandId)
{
#define KORVALO_HINT_CASE(NAME, ID, HINT, ...) \
    case Commands::NAME: \
        return HINT;

    switch (commandId) {
        KORVALO_COMMANDS(KORVALO_HINT_CASE, KORVALO_HINT_CASE)
    }
    return nullptr;

#undef KORVALO_HINT_CASE
}

} // namespace

QString text(int id)
{
    const char* found = table().value(id, nullptr);
    // One byte becomes one character here, so a table entry has to stay within Latin-1.
    return found ? QString::fromLatin1(found) : hint(id);
}

QString hint(int commandId)
{
    const char* found = hintOf(commandId);
    return found ? QString::fromLatin1(found) : QString();
}

} // namespace Strings
