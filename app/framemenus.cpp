#include "app/framemenus.h"

#include "resources/commands.h"

namespace FrameMenus {

using namespace Commands;

std::vector<CommandMenuItem> itemMenu()
{
    return {
        {OpenPerformances, QStringLiteral("Open ~Performances"), {}},
        {SummaryMenu, QStringLiteral("~Summary"),
         {
             {DateSummary, QStringLiteral("Date"), {}},
             {RouteSummary, QStringLiteral("~Route"), {}},
         }},
        {GraphMenu, QStringLiteral("~Graph"),
         {
             {WeightGraph, QStringLiteral("~Weight"), {}},
             {HeartRateGraph, QStringLiteral("~Heart rate"), {}},
         }},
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
        {CreateMenu, QStringLiteral("~Create"),
         {
             {CreateRoute, QStringLiteral("~Route...\tAlt+R"), {}},
             {CreatePerformance, QStringLiteral("~Performance...\tAlt+P"), {}},
         }},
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
