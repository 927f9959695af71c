#pragma once

class WindowRegistry;

/** The windows this folder opens: the stand-alone route form and the one routes window. */
namespace RouteWindows {

void registerIn(WindowRegistry& registry);

} // namespace RouteWindows
