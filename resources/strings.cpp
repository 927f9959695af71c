#include "resources/strings.h"

#include <QHash>

namespace Strings {

namespace {

const QHash<int, const char*>& table()
{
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

        // Menu hints, by the command id of their item.
        {2000, "Show File menu"},
        {2001, "Create a new untitled file"},
        {2002, "Open an existing performances file"},
        {2003, "Save current file as another file"},
        {2010, "Show settings dialog"},
        {2020, "Show Create menu"},
        {2021, "Create a new route"},
        {2022, "Create a new performance"},
        {2030, "Show routes"},
        {2040, "Show Help menu"},
        {2041, "Show Help Index"},
        {2042, "Show General Help"},
        {2043, "Show Help on Using Help"},
        {2044, "Show shortcut keys"},
        {2046, "Show product information"},
        {2100, "Open performances for selected year or month"},
        {2110, "Show Summary menu"},
        {2111, "Summarize by route"},
        {2112, "Summarize performances by year, month or week"},
        {2120, "Show Graph menu"},
        {2121, "Graph weight for selected year or month"},
        {2122, "Graph heart rate for selected year or month"},
        {2200, "Show Sort menu"},
        {2201, "Sort performances by date in ascending order"},
        {2202, "Sort performances by time"},
        {2203, "Sort performances by route name"},
        {2204, "Sort performances by date in descending order"},
        {2300, "Show Route menu"},
        {2301, "Edit the selected route"},
        {2302, "Graph the times for the selected route"},
        {2310, "Create another performance with same route as selected"},
        {2311, "Delete the currently selected performance"},
        {2400, "Delete the currently selected route"},
        {2500, "Graph the distances"},

        // Undo, redo and CSV; Undo and Redo name the change instead when there is one.
        {2700, "Nothing to undo"},
        {2701, "Nothing to redo"},
        {2710, "Write the performances shown to a CSV file"},
        {2711, "Add the performances of a CSV file to this log"},

        // The filter line of a performances window.
        {2720, "Show only the performances whose route name or notes hold a text"},
    };
    return strings;
}

} // namespace

QString text(int id)
{
    const char* found = table().value(id, nullptr);
    return found ? QString::fromLatin1(found) : QString();
}

QString hint(int commandId)
{
    return text(commandId);
}

} // namespace Strings
