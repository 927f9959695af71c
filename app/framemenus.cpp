/*
 * Builds the main window's two context menus as trees of command ids, texts and submenus. Menus
 * shared with other windows come from WindowCommands and LogCommands, so a change there shows up
 * here too. Each call returns a fresh list that the caller may alter.
 */
#include "app/framemenus.h"

#include "resources/commands.h"
#include "shell/logcommands.h"
#include "shell/windowcommands.h"

namespace FrameMenus {

using namespace Commands;

std::vector<CommandMenuItem> itemMenu()
{
    return {
        {OpenPerformances, QStringLiteral("Open ~Performances"), {}},
        WindowCommands::summaryMenu(),
        WindowCommands::graphMenu(),
    };
}

std::vector<CommandMenuItem> backgroundMenu()
{
    std::vector<CommandMenuItem> items{
        {FileMenu, QStringLiteral("~File"),
         {
             {New, QStringLiteral("~New"), {}},
             {Open, QStringLiteral("~Open..."), {}},
             {SaveAs, QStringLiteral("~Save as..."), {}},
         }},
        {Settings, QStringLiteral("~Settings..."), {}},
        WindowCommands::createMenu(),
        {OpenRoutes, QStringLiteral("Open ~Routes"), {}},
        {HelpMenu, QStringLiteral("~Help"),
         {
             {HelpIndex, QStringLiteral("Help ~index"), {}},
             {GeneralHelp, QStringLiteral("~General help"), {}},
             {UsingHelp, QStringLiteral("~Using help"), {}},
             {KeysHelp, QStringLiteral("~Keys"), {}},
             {0, {}, {}},
             {ProductInformation, QStringLiteral("~Product Information..."), {}},
         }},
    };
    // Undo, Redo, Export CSV and Import CSV go between Open Routes and Help, and after them the
    // import of activities, which only the main window offers.
    std::vector<CommandMenuItem> logItems = LogCommands::menuItems();
    // Entries with id 0 and no text set the block off from its neighbours on both sides.
    logItems.insert(logItems.begin(), CommandMenuItem{0, {}, {}});
    logItems.push_back(CommandMenuItem{ImportActivities, QStringLiteral("Import ~activities..."), {}});
    logItems.push_back(CommandMenuItem{0, {}, {}});
    // The position is counted from the end, so Help has to be the last entry of `items` at this
    // point. Five entries stand there before: if the log commands were four, the block of seven
    // would fill places 4 to 10 and Help would move to 11.
    items.insert(items.end() - 1, logItems.begin(), logItems.end());
    return items;
}

} // namespace FrameMenus
