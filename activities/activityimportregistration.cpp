#include "activities/activityimportregistration.h"

#include "activities/activitypreview.h"
#include "data/logstore.h"
#include "platform/cerror.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/windowplacement.h"
#include "shell/windowregistry.h"

void registerActivityWindows(WindowRegistry& registry)
{
    // A preview belongs to the log it reads against: another log loaded closes it. A log that
    // cannot take a change says so before a single file is read.
    registry.add(WindowRequest::Kind::ActivityImport, WindowRegistry::Lifetime::UntilLoad,
                 [](const WindowContext& context, const WindowRequest& request) -> QWidget* {
                     if (request.paths.isEmpty())
                         return nullptr;
                     try {
                         context.log.requireChangeable();
                     } catch (const CError& error) {
                         Messages::whoa(request.owner ? request.owner : context.mainWindow, error.text());
                         return nullptr;
                     }
                     auto* preview = new ActivityPreview(context.log, request.paths);
                     preview->show();
                     WindowPlacement::bringToFront(preview);
                     return preview;
                 });
}
