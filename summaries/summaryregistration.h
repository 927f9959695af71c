#pragma once

class WindowRegistry;

/** Registers the windows this folder opens: the date summary and the route summary. */
void registerSummaryWindows(WindowRegistry& registry);
