#pragma once

class WindowRegistry;

/** The windows this folder opens: the date summary and the route summary. */
namespace SummaryWindows {

void registerIn(WindowRegistry& registry);

} // namespace SummaryWindows
