#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Startup {

/**
 * Whether the toolkit the program runs with, `runningVersion` as qVersion() gives it ("6.4.2"),
 * has the major version `builtMajor` that the program was built for: another major version
 * changes what the program relies on.
 */
bool isToolkitAccepted(const QString& runningVersion, int builtMajor);

/** The file to open: the only argument after the program's own name, otherwise none. */
std::optional<QString> fileArgument(const QStringList& arguments);

} // namespace Startup
