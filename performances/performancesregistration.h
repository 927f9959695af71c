#pragma once

class WindowRegistry;

/** Registers the windows this folder opens: a node's performances window and the performance form. */
void registerPerformancesWindows(WindowRegistry& registry);
