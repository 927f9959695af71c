#include "app/framemenus.h"

#include "platform/widgets/windowcommands.h"
#include "resources/commands.h"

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
    return {
        {FileMenu, QStringLiteral("~File"),
         {
             {New, QStringLiteral("~New"), {}},
             {Open, QStringLiteral("~Open..."), {}},
             {SaveAs, QStringLiteral("~Save as..."), {}},
         }},
        {Settings, QStringLiteral("Settings..."), {}},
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
}

} // namespace FrameMenus
