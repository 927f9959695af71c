#include "shell/windowcommands.h"

#include "resources/commands.h"

#include <array>

namespace WindowCommands {

namespace {

using namespace Commands;
using Kind = WindowRequest::Kind;

struct Binding {
    int command;
    Kind kind;
    /** The command is given on a row and asks for that row's route. */
    bool needsRowRoute;
};

constexpr std::array kBindings{
    Binding{CreateRoute, Kind::RouteDialog, false},
    Binding{CreatePerformance, Kind::PerformanceDialog, false},
    Binding{OpenRoutes, Kind::RoutesWindow, false},
    Binding{OpenPerformances, Kind::Performances, false},
    Binding{DateSummary, Kind::DateSummary, false},
    Binding{RouteSummary, Kind::RouteSummary, false},
    Binding{WeightGraph, Kind::WeightGraph, false},
    Binding{HeartRateGraph, Kind::HeartRateGraph, false},
    Binding{CreateAnother, Kind::PerformanceDialog, true},
    Binding{OpenRoute, Kind::RouteDialog, true},
    Binding{GraphRouteTimes, Kind::RouteGraph, true},
    // The date summary's "~Graph".
    Binding{GraphDistances, Kind::DistanceGraph, false},
};

} // namespace

std::optional<WindowRequest> requestFor(int command, const DateKey& key, std::optional<quint16> rowRoute, QWidget* owner)
{
    for (const Binding& binding : kBindings) {
        if (binding.command != command)
            continue;
        if (binding.needsRowRoute && !rowRoute)
            return std::nullopt;
        return WindowRequest{
            .kind = binding.kind,
            .key = key,
            .route = binding.needsRowRoute ? rowRoute : std::nullopt,
            .performanceIndex = -1,
            .owner = owner,
        };
    }
    return std::nullopt;
}

CommandMenuItem createMenu()
{
    return {CreateMenu,
            QStringLiteral("~Create"),
            {
                {CreateRoute, QStringLiteral("~Route...\tAlt+R"), {}},
                {CreatePerformance, QStringLiteral("~Performance...\tAlt+P"), {}},
            }};
}

CommandMenuItem summaryMenu()
{
    return {SummaryMenu,
            QStringLiteral("~Summary"),
            {
                {DateSummary, QStringLiteral("Date"), {}},
                {RouteSummary, QStringLiteral("~Route"), {}},
            }};
}

CommandMenuItem graphMenu()
{
    return {GraphMenu,
            QStringLiteral("~Graph"),
            {
                {WeightGraph, QStringLiteral("~Weight"), {}},
                {HeartRateGraph, QStringLiteral("~Heart rate"), {}},
            }};
}

} // namespace WindowCommands
