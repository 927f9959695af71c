#include "graphs/graphregistration.h"

#include "data/datesummarytable.h"
#include "data/logstore.h"
#include "graphs/graphwindow.h"
#include "graphs/heartrategraph.h"
#include "graphs/routetimesgraph.h"
#include "graphs/weightgraph.h"
#include "platform/cerror.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/windowplacement.h"
#include "resources/strings.h"
#include "shell/windowregistry.h"

#include <memory>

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
        GraphWindow* graph = make(*file);
        if (!graph)
            return nullptr;
        // A graph of performances outlives a load, but its record indexes belong to the log it was made from.
        if (auto* performances = qobject_cast<PerformanceGraph*>(graph))
            QObject::connect(&context.log, &LogStore::aboutToLoad, performances, &PerformanceGraph::logClosed);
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
    return showGraph(context, request, [&](const PerformancesFile& file) -> GraphWindow* {
        return new WeightGraph(file, request.key, context.opener);
    });
}

QWidget* openHeartRateGraph(const WindowContext& context, const WindowRequest& request)
{
    return showGraph(context, request, [&](const PerformancesFile& file) -> GraphWindow* {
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
    return showGraph(context, request, [&](const PerformancesFile& file) -> GraphWindow* {
        return new RouteTimesGraph(file, request.key, *route, context.opener);
    });
}

/** One point per row of the date summary of the request's key, in the summary's order: its total distance. */
std::vector<GraphPoint> distancePoints(const DateSummaryTable& table)
{
    std::vector<GraphPoint> points;
    points.reserve(table.rows().size());
    for (const Summary& row : table.rows())
        points.push_back(GraphPoint{.label = row.label, .value = row.total, .recordIndex = std::nullopt});
    return points;
}

/**
 * The date summary's graph of its distances: a plain graph, with no strip and nothing on a
 * double-click, of the rows of the summary that asked for it (a snapshot, like the summary), or
 * of a summary built now from the log when the request brings none.
 */
QWidget* openDistanceGraph(const WindowContext& context, const WindowRequest& request)
{
    return showGraph(context, request, [&](const PerformancesFile& file) -> GraphWindow* {
        const std::vector<GraphPoint> points = distancePoints(
            request.dateSummary ? *request.dateSummary : DateSummaryTable::build(file, context.log.routes(), request.key));
        auto* graph = new GraphWindow;
        graph->setWindowTitle(QStringLiteral("Distances for ") + DateKeys::dateKeyLabel(request.key));
        graph->setCaptions(Strings::text(Strings::Summary), Strings::text(Strings::DateHeading), Strings::text(Strings::DistanceHeading));
        graph->setValueFormat(GraphValueFormat::Number);
        graph->setPoints(points);
        return graph;
    });
}

} // namespace

void registerGraphWindows(WindowRegistry& registry)
{
    registry.add(Kind::WeightGraph, WindowRegistry::Lifetime::UntilQuit, openWeightGraph);
    registry.add(Kind::HeartRateGraph, WindowRegistry::Lifetime::UntilQuit, openHeartRateGraph);
    registry.add(Kind::RouteGraph, WindowRegistry::Lifetime::UntilQuit, openRouteGraph);
    registry.add(Kind::DistanceGraph, WindowRegistry::Lifetime::UntilQuit, openDistanceGraph);
}
