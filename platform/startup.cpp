/*
 * Checks the running toolkit's major version and picks the file to open, each from its arguments
 * alone.
 */
#include "platform/startup.h"

namespace Startup {

bool isToolkitAccepted(const QString& runningVersion, int builtMajor)
{
    bool ok = false;
    const int major = runningVersion.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    // Text that is no number converts to 0, so ok keeps it from matching a builtMajor of 0.
    return ok && major == builtMajor;
}

std::optional<QString> fileArgument(const QStringList& arguments)
{
    if (arguments.size() != 2)
        return std::nullopt;
    return arguments.at(1);
}

} // namespace Startup
