#include "app/windowkinds.h"

#include "graphs/graphwindows.h"
#include "performances/performanceswindows.h"
#include "routes/routewindows.h"
#include "summaries/summarywindows.h"

void registerWindowKinds(WindowRegistry& registry)
{
    PerformancesWindows::registerIn(registry);
    RouteWindows::registerIn(registry);
    GraphWindows::registerIn(registry);
    SummaryWindows::registerIn(registry);
}
