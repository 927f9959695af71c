/*
 * Sets up a graph of one route's times entirely in its constructor: captions and elapsed-time
 * format, then the points, the trend line worked out from them, and a title naming the route and
 * date key. Double-clicks are left to the base class.
 */
#include "graphs/routetimesgraph.h"

#include "data/graphpoints.h"
#include "data/route.h"
#include "graphs/graphplot.h"
#include "platform/widgets/commandmenu.h"
#include "resources/helppanels.h"
#include "resources/strings.h"

RouteTimesGraph::RouteTimesGraph(const PerformancesFile& file, const DateKey& key, const Route& route, WindowOpener& opener,
                                 QWidget* parent)
    : PerformanceGraph(opener, parent)
{
    setCaptions(Strings::text(Strings::Performances), Strings::text(Strings::DateHeading), QStringLiteral("Time"));
    setValueFormat(GraphValueFormat::ElapsedTime);
    setPoints(GraphPoints::routeTimePoints(file, key, route.number));
    // Must follow setPoints, because the average is computed from the points the graph now holds.
    plot()->setTrendLine(GraphPoints::runningAverage(points(), kAveragedEfforts),
                         QStringLiteral("Average of last %1").arg(kAveragedEfforts));
    setWindowTitle(QStringLiteral("Performances of ") + route.name + Strings::text(Strings::For) + DateKeys::dateKeyLabel(key));
    CommandMenu::setHelpPanel(this, HelpPanels::kRouteGraph);
}

RouteTimesGraph::~RouteTimesGraph() = default;
