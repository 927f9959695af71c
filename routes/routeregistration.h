#pragma once

class WindowRegistry;

/** Registers the windows this folder opens: the stand-alone route form and the one routes window. */
void registerRouteWindows(WindowRegistry& registry);
