#pragma once

class WindowRegistry;

/** The windows this folder opens: a node's performances window and the performance form. */
namespace PerformancesWindows {

void registerIn(WindowRegistry& registry);

} // namespace PerformancesWindows
