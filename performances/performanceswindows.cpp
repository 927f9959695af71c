#include "performances/performanceswindows.h"

#include "performances/performancesframe.h"
#include "platform/widgets/windowplacement.h"
#include "platform/widgets/windowregistry.h"

namespace PerformancesWindows {

void registerIn(WindowRegistry& registry)
{
    // The list of a log's node goes with the log; the tree node that asked keeps it unique.
    registry.add(WindowRequest::Kind::Performances, WindowRegistry::Lifetime::UntilLoad,
                 [](const WindowContext& context, const WindowRequest& request) -> QWidget* {
                     auto* window = new PerformancesFrame(context.log, context.opener, request.key);
                     window->show();
                     WindowPlacement::bringToFront(window);
                     return window;
                 });
}

} // namespace PerformancesWindows
