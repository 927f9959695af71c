#include "platform/startup.h"

#include <cmath>

namespace Startup {

bool isLibraryVersionAccepted(double version)
{
    return std::trunc(version) == 2.0;
}

std::optional<QString> fileArgument(const QStringList& arguments)
{
    if (arguments.size() != 2)
        return std::nullopt;
    return arguments.at(1);
}

} // namespace Startup
