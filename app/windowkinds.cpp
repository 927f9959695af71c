/*
 * Passes one registry through the registration function of each window folder in turn, and keeps
 * no state of its own.
 */
#include "app/windowkinds.h"

#include "activities/activityimportregistration.h"
#include "graphs/graphregistration.h"
#include "performances/performancesregistration.h"
#include "routes/routeregistration.h"
#include "summaries/summaryregistration.h"

void registerWindowKinds(WindowRegistry& registry)
{
    registerPerformancesWindows(registry);
    registerRouteWindows(registry);
    registerGraphWindows(registry);
    registerSummaryWindows(registry);
    registerActivityWindows(registry);
}
