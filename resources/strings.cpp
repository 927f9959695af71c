#include "resources/strings.h"

#include "resources/commands.h"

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

        // Menu hints, by the command of their item.
        {Commands::FileMenu, "Show File menu"},
        {Commands::New, "Create a new untitled file"},
        {Commands::Open, "Open an existing performances file"},
        {Commands::SaveAs, "Save current file as another file"},
        {Commands::Settings, "Show settings dialog"},
        {Commands::CreateMenu, "Show Create menu"},
        {Commands::CreateRoute, "Create a new route"},
        {Commands::CreatePerformance, "Create a new performance"},
        {Commands::OpenRoutes, "Show routes"},
        {Commands::HelpMenu, "Show Help menu"},
        {Commands::HelpIndex, "Show Help Index"},
        {Commands::GeneralHelp, "Show General Help"},
        {Commands::UsingHelp, "Show Help on Using Help"},
        {Commands::KeysHelp, "Show shortcut keys"},
        {Commands::ProductInformation, "Show product information"},
        {Commands::OpenPerformances, "Open performances for selected year or month"},
        {Commands::SummaryMenu, "Show Summary menu"},
        {Commands::RouteSummary, "Summarize by route"},
        {Commands::DateSummary, "Summarize performances by year, month or week"},
        {Commands::GraphMenu, "Show Graph menu"},
        {Commands::WeightGraph, "Graph weight for selected year or month"},
        {Commands::HeartRateGraph, "Graph heart rate for selected year or month"},
        {Commands::SortMenu, "Show Sort menu"},
        {Commands::SortByDate, "Sort performances by date in ascending order"},
        {Commands::SortByTime, "Sort performances by time"},
        {Commands::SortByRoute, "Sort performances by route name"},
        {Commands::SortByDateDescending, "Sort performances by date in descending order"},
        {Commands::RouteMenu, "Show Route menu"},
        {Commands::OpenRoute, "Edit the selected route"},
        {Commands::GraphRouteTimes, "Graph the times for the selected route"},
        {Commands::CreateAnother, "Create another performance with same route as selected"},
        {Commands::DeletePerformance, "Delete the currently selected performance"},
        {Commands::DeleteRoute, "Delete the currently selected route"},
        {Commands::GraphDistances, "Graph the distances"},

        // Undo, redo and CSV; Undo and Redo name the change instead when there is one.
        {Commands::Undo, "Nothing to undo"},
        {Commands::Redo, "Nothing to redo"},
        {Commands::ExportCsv, "Write the performances shown to a CSV file"},
        {Commands::ImportCsv, "Add the performances of a CSV file to this log"},

        // The filter line of a performances window.
        {Commands::FilterPerformances, "Show only the performances whose route name or notes hold a text"},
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
