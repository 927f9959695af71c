#include "performances/performancesregistration.h"

#include "performances/performancedialog.h"
#include "performances/performancesframe.h"
#include "platform/cerror.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/windowplacement.h"
#include "shell/windowregistry.h"

void registerPerformancesWindows(WindowRegistry& registry)
{
    // The list of a log's node goes with the log; the tree node that asked keeps it unique.
    registry.add(WindowRequest::Kind::Performances, WindowRegistry::Lifetime::UntilLoad,
                 [](const WindowContext& context, const WindowRequest& request) -> QWidget* {
                     auto* window = new PerformancesFrame(context.log, context.opener, request.key);
                     WindowPlacement::cascade(window, PerformancesFrame::staticMetaObject);
                     window->show();
                     WindowPlacement::bringToFront(window);
                     return window;
                 });

    // A performance form stays until the user closes it, even when the window that asked for it
    // closes first: the main window keeps it. Any number may be open, also on the same record.
    registry.add(WindowRequest::Kind::PerformanceDialog, WindowRegistry::Lifetime::UntilQuit,
                 [](const WindowContext& context, const WindowRequest& request) -> QWidget* {
                     PerformanceDialog* dialog = nullptr;
                     try {
                         dialog = new PerformanceDialog(context.log, request.performanceIndex, request.route, context.mainWindow);
                     } catch (const CError& error) {
                         Messages::whoa(request.owner ? request.owner : context.mainWindow, error.text());
                         return nullptr;
                     }
                     dialog->move(150, 250);
                     WindowPlacement::cascade(dialog, PerformanceDialog::staticMetaObject);
                     dialog->show();
                     return dialog;
                 });
}
