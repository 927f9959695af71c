#pragma once

#include "platform/commandmenu.h"

#include <vector>

/** The main window's commands and its two context menus. */
namespace FrameMenus {

enum Command : int {
    FileMenu = 2000,
    New = 2001,
    Open = 2002,
    SaveAs = 2003,
    Settings = 2010,
    CreateMenu = 2020,
    CreateRoute = 2021,
    CreatePerformance = 2022,
    OpenRoutes = 2030,
    HelpMenu = 2040,
    HelpIndex = 2041,
    GeneralHelp = 2042,
    UsingHelp = 2043,
    KeysHelp = 2044,
    ProductInformation = 2046,
    OpenPerformances = 2100,
    SummaryMenu = 2110,
    RouteSummary = 2111,
    DateSummary = 2112,
    GraphMenu = 2120,
    WeightGraph = 2121,
    HeartRateGraph = 2122,
    DeletePerformance = 2311,
    Exit = 2600,
};

/** Shown over a node: its performances, summaries and graphs. */
std::vector<CommandMenuItem> itemMenu();
/** Shown over empty space: files, settings, creating, routes and help. */
std::vector<CommandMenuItem> backgroundMenu();

} // namespace FrameMenus
