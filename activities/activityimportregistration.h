#pragma once

class WindowRegistry;

/** Registers the windows this folder opens: the preview of an import of activities. */
void registerActivityWindows(WindowRegistry& registry);
