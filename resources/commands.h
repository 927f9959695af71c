#pragma once

/**
 * The command table: every menu item and accelerator of the program's windows, one line each.
 * A command's id is also the key of its hint and the number of its help panel, so the numbers
 * never change; the hint shows in the window's information line while its menu item is highlighted.
 *
 *   COMMAND(name, id, hint)
 *
 * A command that opens a window says also what it asks for and where it is listed:
 *
 *   WINDOW_COMMAND(name, id, hint, kind, given, menu, text)
 *
 * `kind` names the window asked for, a WindowRequest::Kind of the command layer (only the command
 * layer reads these columns); `given` is OnRow when the command is given on a row and asks for that
 * row's route, Anywhere otherwise; `menu` is the submenu shared by several windows (CreateMenu,
 * SummaryMenu, GraphMenu) that lists it as `text`, in the order of these lines, or NoMenu when the
 * windows that offer it list it themselves.
 *
 * A new window takes its folder, the folder's registration, its kind in WindowRequest::Kind and a
 * line here: a graph listed in GraphMenu then shows in every Graph menu.
 */
#define KORVALO_COMMANDS(COMMAND, WINDOW_COMMAND) \
    /* The main window's background menu. */ \
    COMMAND(FileMenu, 2000, "Show File menu") \
    COMMAND(New, 2001, "Create a new untitled file") \
    COMMAND(Open, 2002, "Open an existing performances file") \
    COMMAND(SaveAs, 2003, "Save current file as another file") \
    COMMAND(Settings, 2010, "Show settings dialog") \
    COMMAND(CreateMenu, 2020, "Show Create menu") \
    /* Also Alt+R and Alt+P. */ \
    WINDOW_COMMAND(CreateRoute, 2021, "Create a new route", RouteDialog, Anywhere, CreateMenu, "~Route...\tAlt+R") \
    WINDOW_COMMAND(CreatePerformance, 2022, "Create a new performance", PerformanceDialog, Anywhere, CreateMenu, \
                   "~Performance...\tAlt+P") \
    WINDOW_COMMAND(OpenRoutes, 2030, "Show routes", RoutesWindow, Anywhere, NoMenu, "") \
    COMMAND(HelpMenu, 2040, "Show Help menu") \
    COMMAND(HelpIndex, 2041, "Show Help Index") \
    COMMAND(GeneralHelp, 2042, "Show General Help") \
    COMMAND(UsingHelp, 2043, "Show Help on Using Help") \
    COMMAND(KeysHelp, 2044, "Show shortcut keys") \
    COMMAND(ProductInformation, 2046, "Show product information") \
\
    /* A node of the main window; summaries and graphs also in the performances window. */ \
    WINDOW_COMMAND(OpenPerformances, 2100, "Open performances for selected year or month", Performances, Anywhere, NoMenu, "") \
    COMMAND(SummaryMenu, 2110, "Show Summary menu") \
    WINDOW_COMMAND(DateSummary, 2112, "Summarize performances by year, month or week", DateSummary, Anywhere, SummaryMenu, \
                   "~Date") \
    WINDOW_COMMAND(RouteSummary, 2111, "Summarize by route", RouteSummary, Anywhere, SummaryMenu, "~Route") \
    COMMAND(GraphMenu, 2120, "Show Graph menu") \
    WINDOW_COMMAND(WeightGraph, 2121, "Graph weight for selected year or month", WeightGraph, Anywhere, GraphMenu, "~Weight") \
    WINDOW_COMMAND(HeartRateGraph, 2122, "Graph heart rate for selected year or month", HeartRateGraph, Anywhere, GraphMenu, \
                   "~Heart rate") \
\
    /* The performances window. */ \
    COMMAND(SortMenu, 2200, "Show Sort menu") \
    COMMAND(SortByDate, 2201, "Sort performances by date in ascending order") \
    COMMAND(SortByTime, 2202, "Sort performances by time") \
    COMMAND(SortByRoute, 2203, "Sort performances by route name") \
    COMMAND(SortByDateDescending, 2204, "Sort performances by date in descending order") \
    COMMAND(RouteMenu, 2300, "Show Route menu") \
    WINDOW_COMMAND(OpenRoute, 2301, "Edit the selected route", RouteDialog, OnRow, NoMenu, "") \
    WINDOW_COMMAND(GraphRouteTimes, 2302, "Graph the times for the selected route", RouteGraph, OnRow, NoMenu, "") \
    WINDOW_COMMAND(CreateAnother, 2310, "Create another performance with same route as selected", PerformanceDialog, OnRow, \
                   NoMenu, "") \
    /* Also Delete. */ \
    COMMAND(DeletePerformance, 2311, "Delete the currently selected performance") \
\
    /* The routes window. */ \
    COMMAND(DeleteRoute, 2400, "Delete the currently selected route") \
    /* The date summary's "~Graph". */ \
    WINDOW_COMMAND(GraphDistances, 2500, "Graph the distances", DistanceGraph, Anywhere, NoMenu, "") \
\
    /* F3, which no menu lists. */ \
    COMMAND(Exit, 2600, nullptr) \
\
    /* Undo, redo and CSV, in the background menus of the main window and the performances window. */ \
    /* Undo and Redo name the change instead when there is one; also Ctrl+Z and Ctrl+Shift+Z. */ \
    COMMAND(Undo, 2700, "Nothing to undo") \
    COMMAND(Redo, 2701, "Nothing to redo") \
    COMMAND(ExportCsv, 2710, "Write the performances shown to a CSV file") \
    COMMAND(ImportCsv, 2711, "Add the performances of a CSV file to this log") \
    /* The main window's only: asks for files or a folder, then opens the preview. */ \
    COMMAND(ImportActivities, 2712, "Add the runs of GPX, TCX or FIT files from a watch or a phone to this log") \
\
    /* The filter line of a performances window; also Ctrl+F. */ \
    COMMAND(FilterPerformances, 2720, "Show only the performances whose route name or notes hold a text")

namespace Commands {

#define KORVALO_COMMAND_ID(NAME, ID, ...) NAME = ID,

/** The command ids, by name. */
enum Command : int { KORVALO_COMMANDS(KORVALO_COMMAND_ID, KORVALO_COMMAND_ID) };

#undef KORVALO_COMMAND_ID

} // namespace Commands
