#pragma once

class WindowRegistry;

/** Registers the windows this folder opens: the weight, heart-rate, route times and distance graphs. */
void registerGraphWindows(WindowRegistry& registry);
