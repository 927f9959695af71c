#pragma once

#include "data/datekey.h"

#include <QtGlobal>

#include <optional>

class QWidget;

/** A window or dialog that a command asks for; the main window decides how to open it. */
struct WindowRequest {
    enum class Kind {
        Performances,      // the unique performances window of a date key
        PerformanceDialog, // performanceIndex -1 for a new performance, with `route` chosen or none
        RouteDialog,       // stand-alone; `route` to edit, none for a new route
        RoutesWindow,
        DateSummary,
        RouteSummary,
        WeightGraph,
        HeartRateGraph,
        RouteGraph,        // the times of `route` within `key`
        // The date summary's graph: the distances of the summary of `key`, row by row.
        DistanceGraph,
    };

    Kind kind = Kind::Performances;
    DateKey key{};
    std::optional<quint16> route;
    qint64 performanceIndex = -1;
    QWidget* owner = nullptr;
};
