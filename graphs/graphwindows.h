#pragma once

class WindowRegistry;

/** The windows this folder opens: the weight, heart-rate and route times graphs. */
namespace GraphWindows {

void registerIn(WindowRegistry& registry);

} // namespace GraphWindows
