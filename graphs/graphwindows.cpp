#include "graphs/graphwindows.h"

#include "data/logstore.h"
#include "graphs/heartrategraph.h"
#include "graphs/routetimesgraph.h"
#include "graphs/weightgraph.h"
#include "platform/cerror.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/windowplacement.h"
#include "platform/widgets/windowregistry.h"

#include <memory>

namespace GraphWindows {

namespace {

using Kind = WindowRequest::Kind;

/** Where a request leaves its failure: the window that asked, else the main window. */
QWidget* reportTo(const WindowContext& context, const WindowRequest& request)
{
    return request.owner ? request.owner : context.mainWindow;
}

/**
 * Builds a graph with `make` from the open log and shows it where the desktop puts new windows.
 * A graph has no parent: it stays when the window that asked for it closes, and when another log
 * is loaded; the main window closes it at the end. A read that fails shows why and opens nothing.
 */
template <typename Make>
QWidget* showGraph(const WindowContext& context, const WindowRequest& request, Make make)
{
    const std::shared_ptr<const PerformancesFile> file = context.log.performances();
    if (!file || !file->isOpen())
        return nullptr;
    try {
        PerformanceGraph* graph = make(*file);
        if (!graph)
            return nullptr;
        // The graph outlives a load, but its record indexes belong to the log it was made from.
        QObject::connect(&context.log, &LogStore::aboutToLoad, graph, &PerformanceGraph::logClosed);
        graph->show();
        WindowPlacement::bringToFront(graph);
        return graph;
    } catch (const CError& error) {
        Messages::whoa(reportTo(context, request), error.text());
        return nullptr;
    }
}

QWidget* openWeightGraph(const WindowContext& context, const WindowRequest& request)
{
    return showGraph(context, request, [&](const PerformancesFile& file) -> PerformanceGraph* {
        return new WeightGraph(file, request.key, context.opener);
    });
}

QWidget* openHeartRateGraph(const WindowContext& context, const WindowRequest& request)
{
    return showGraph(context, request, [&](const PerformancesFile& file) -> PerformanceGraph* {
        return new HeartRateGraph(file, request.key, context.opener);
    });
}

QWidget* openRouteGraph(const WindowContext& context, const WindowRequest& request)
{
    if (!request.route)
        return nullptr;
    // The route is looked up afresh: it may have been deleted since the request was made.
    const std::optional<Route> route = context.log.findRouteByNumber(*request.route);
    if (!route) {
        Messages::whoa(reportTo(context, request), QStringLiteral("The route no longer exists."));
        return nullptr;
    }
    return showGraph(context, request, [&](const PerformancesFile& file) -> PerformanceGraph* {
        return new RouteTimesGraph(file, request.key, *route, context.opener);
    });
}

} // namespace

void registerIn(WindowRegistry& registry)
{
    registry.add(Kind::WeightGraph, WindowRegistry::Lifetime::UntilQuit, openWeightGraph);
    registry.add(Kind::HeartRateGraph, WindowRegistry::Lifetime::UntilQuit, openHeartRateGraph);
    registry.add(Kind::RouteGraph, WindowRegistry::Lifetime::UntilQuit, openRouteGraph);
}

} // namespace GraphWindows
