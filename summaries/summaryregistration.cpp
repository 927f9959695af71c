#include "summaries/summaryregistration.h"

#include "data/logstore.h"
#include "platform/cerror.h"
#include "platform/widgets/messages.h"
#include "shell/windowregistry.h"
#include "summaries/datesummary.h"
#include "summaries/routesummary.h"

#include <optional>

namespace {

/**
 * The table of the open log for `key`, or none when the log could not be read; the failure is
 * shown over the window that asked.
 */
template <typename Table>
std::optional<Table> tableOf(const WindowContext& context, const WindowRequest& request)
{
    try {
        const auto file = context.log.performances();
        if (!file)
            return Table(request.key);
        return Table::build(*file, context.log.routes(), request.key);
    } catch (const CError& error) {
        Messages::whoa(request.owner ? request.owner : context.mainWindow, error.text());
        return std::nullopt;
    }
}

} // namespace

void registerSummaryWindows(WindowRegistry& registry)
{
    // A summary is a snapshot of the open log; its rows name that log's periods and routes, so it
    // closes when another log is loaded.
    registry.add(WindowRequest::Kind::DateSummary, WindowRegistry::Lifetime::UntilLoad,
                 [](const WindowContext& context, const WindowRequest& request) -> QWidget* {
                     std::optional<DateSummaryTable> table = tableOf<DateSummaryTable>(context, request);
                     return table ? new DateSummary(context.opener, std::move(*table)) : nullptr;
                 });
    registry.add(WindowRequest::Kind::RouteSummary, WindowRegistry::Lifetime::UntilLoad,
                 [](const WindowContext& context, const WindowRequest& request) -> QWidget* {
                     std::optional<RouteSummaryTable> table = tableOf<RouteSummaryTable>(context, request);
                     return table ? new RouteSummary(context.log, context.opener, std::move(*table)) : nullptr;
                 });
}
