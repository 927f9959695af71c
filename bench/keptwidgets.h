#pragma once

#include <QWidget>

#include <memory>
#include <vector>

/**
 * Widgets a benchmark keeps for the whole run, such as a graph laid out once for its repaints.
 * The entry of the benchmarks of windows deletes them while the application is still there: a
 * widget destroyed after it brings the program down at exit.
 */
std::vector<std::unique_ptr<QWidget>>& keptWidgets();

/** Keeps `widget` until the end of the run and returns it. */
template <typename Widget>
Widget& keepForTheRun(std::unique_ptr<Widget> widget)
{
    Widget& kept = *widget;
    keptWidgets().push_back(std::move(widget));
    return kept;
}
