#pragma once

#include "data/datekey.h"

#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <optional>

class DateSummaryTable;
class QWidget;

/** A window or dialog that a command asks for; the main window decides how to open it. */
struct WindowRequest {
    /**
     * What a window folder registers a factory for. The command table names the kind each window
     * command asks for, but a kind is not a command: two commands ask for the same kind (Create
     * Route and Open Route) and some requests come from no command (a double-click on a graph's
     * square opens the performance form on its record).
     */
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
        ActivityImport,    // the preview of the activities of the files and folders `paths`
    };

    Kind kind = Kind::Performances;
    DateKey key{};
    std::optional<quint16> route;
    qint64 performanceIndex = -1;
    QWidget* owner = nullptr;
    /** DistanceGraph: the rows of the summary that asks, so that the graph draws what it shows. */
    std::shared_ptr<const DateSummaryTable> dateSummary;
    QStringList paths;
};
