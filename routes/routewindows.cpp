#include "routes/routewindows.h"

#include "platform/widgets/windowregistry.h"
#include "routes/routedialog.h"

namespace RouteWindows {

void registerIn(WindowRegistry& registry)
{
    // A stand-alone route form stays until the user closes it, even when the window that asked
    // for it closes first: the main window keeps it.
    registry.add(WindowRequest::Kind::RouteDialog, WindowRegistry::Lifetime::UntilQuit,
                 [](const WindowContext& context, const WindowRequest& request) -> QWidget* {
                     auto* dialog = new RouteDialog(context.log, request.route, true, context.mainWindow);
                     dialog->move(150, 150);
                     dialog->show();
                     return dialog;
                 });
}

} // namespace RouteWindows
