#include "routes/routeregistration.h"

#include "platform/widgets/windowplacement.h"
#include "routes/routedialog.h"
#include "routes/routesframe.h"
#include "shell/windowregistry.h"

#include <QPointer>

#include <memory>

namespace {

void registerRouteDialog(WindowRegistry& registry)
{
    // A stand-alone route form stays until the user closes it, even when the window that asked
    // for it closes first: the main window keeps it.
    registry.add(WindowRequest::Kind::RouteDialog, WindowRegistry::Lifetime::UntilQuit,
                 [](const WindowContext& context, const WindowRequest& request) -> QWidget* {
                     auto* dialog = new RouteDialog(context.log, request.route, true, context.mainWindow);
                     dialog->move(150, 150);
                     dialog->show();
                     WindowPlacement::bringToFront(dialog);
                     return dialog;
                 });
}

void registerRoutesWindow(WindowRegistry& registry)
{
    // There is one routes window: asked for again, the open one comes to the front. It stays
    // when an untitled log is started, since the routes stay too, and closes itself when the
    // routes are read again for another directory.
    auto routesWindow = std::make_shared<QPointer<RoutesFrame>>();
    registry.add(WindowRequest::Kind::RoutesWindow, WindowRegistry::Lifetime::UntilQuit,
                 [routesWindow](const WindowContext& context, const WindowRequest&) -> QWidget* {
                     RoutesFrame* window = routesWindow->data();
                     if (!window || window->isClosed()) {
                         window = new RoutesFrame(context.log, context.opener);
                         *routesWindow = window;
                         window->show();
                     }
                     WindowPlacement::bringToFront(window);
                     return window;
                 });
}

} // namespace

void registerRouteWindows(WindowRegistry& registry)
{
    registerRouteDialog(registry);
    registerRoutesWindow(registry);
}
