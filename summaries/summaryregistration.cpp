#include "summaries/summaryregistration.h"

#include "shell/windowregistry.h"
#include "summaries/datesummary.h"
#include "summaries/routesummary.h"

void registerSummaryWindows(WindowRegistry& registry)
{
    // A summary is a snapshot of the open log; its rows name that log's periods and routes, so it
    // closes when another log is loaded. Its table is built after the window shows; a log that
    // cannot be read is reported by the window, which then closes.
    registry.add(WindowRequest::Kind::DateSummary, WindowRegistry::Lifetime::UntilLoad,
                 [](const WindowContext& context, const WindowRequest& request) -> QWidget* {
                     return new DateSummary(context.log, context.opener, request.key);
                 });
    registry.add(WindowRequest::Kind::RouteSummary, WindowRegistry::Lifetime::UntilLoad,
                 [](const WindowContext& context, const WindowRequest& request) -> QWidget* {
                     return new RouteSummary(context.log, context.opener, request.key);
                 });
}
