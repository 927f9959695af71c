#pragma once

class WindowRegistry;

/** The windows this folder opens: the stand-alone route form. */
namespace RouteWindows {

void registerIn(WindowRegistry& registry);

} // namespace RouteWindows
