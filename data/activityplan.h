#pragma once

#include "data/activity.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <vector>

/** A route that an import of activities would create. */
struct ProposedRoute {
    QString name;
    /** In the log's distance unit, as the route would store it. */
    float distance = 0.0f;
};

/** Where an import of activities puts one activity. */
struct ActivityMatch {
    enum class Kind {
        Route,    // onto an existing route, `routeNumber`
        NewRoute, // onto the plan's new route at `newRoute`
        Skip,     // nowhere, for `skipReason`
    };
    Kind kind = Kind::Skip;
    quint16 routeNumber = 0;
    std::size_t newRoute = 0;
    QString skipReason;
};

struct PlannedActivity {
    Activity activity;
    ActivityMatch match;
};

/** What an import of activities would do, before anything is stored. */
struct ActivityPlan {
    /** Every activity read, in the order of the files, skipped ones included. */
    std::vector<PlannedActivity> activities;
    std::vector<ProposedRoute> newRoutes;
    /** The files that gave no activity, each with its reason. */
    std::vector<ActivityFileResult> unreadFiles;
};
