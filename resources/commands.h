#pragma once

/**
 * The command ids of every menu item and accelerator of the program's windows. An id is also the
 * key of the item's hint in the string table and the number of its help panel, so the numbers
 * never change.
 */
namespace Commands {

enum Command : int {
    // The main window's background menu.
    FileMenu = 2000,
    New = 2001,
    Open = 2002,
    SaveAs = 2003,
    Settings = 2010,
    CreateMenu = 2020,
    CreateRoute = 2021,       // also Alt+R
    CreatePerformance = 2022, // also Alt+P
    OpenRoutes = 2030,
    HelpMenu = 2040,
    HelpIndex = 2041,
    GeneralHelp = 2042,
    UsingHelp = 2043,
    KeysHelp = 2044,
    ProductInformation = 2046,

    // A node of the main window; summaries and graphs also in the performances window.
    OpenPerformances = 2100,
    SummaryMenu = 2110,
    RouteSummary = 2111,
    DateSummary = 2112,
    GraphMenu = 2120,
    WeightGraph = 2121,
    HeartRateGraph = 2122,

    // The performances window.
    SortMenu = 2200,
    SortByDate = 2201,
    SortByTime = 2202,
    SortByRoute = 2203,
    SortByDateDescending = 2204,
    RouteMenu = 2300,
    OpenRoute = 2301,
    GraphRouteTimes = 2302,
    CreateAnother = 2310,
    DeletePerformance = 2311, // also Delete

    DeleteRoute = 2400,    // the routes window
    GraphDistances = 2500, // the date summary

    Exit = 2600, // F3

    // Undo, redo and CSV, in the background menus of the main window and the performances window.
    Undo = 2700, // also Ctrl+Z
    Redo = 2701, // also Ctrl+Shift+Z
    ExportCsv = 2710,
    ImportCsv = 2711,

    // The filter line of a performances window.
    FilterPerformances = 2720, // also Ctrl+F
};

} // namespace Commands
