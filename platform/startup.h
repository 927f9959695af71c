#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Startup {

/** The version of the window and file layer this program is built against. */
inline constexpr double kLibraryVersion = 2.0;

/** Whether a layer of `version` is one the program works with: its whole part must be 2. */
bool isLibraryVersionAccepted(double version);

/** The file to open: the only argument after the program's own name, otherwise none. */
std::optional<QString> fileArgument(const QStringList& arguments);

} // namespace Startup
