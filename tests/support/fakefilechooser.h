#pragma once

#include "app/filechooser.h"

/** Stands in for the file dialog: hands out the paths a test sets, or cancels. */
class FakeFileChooser final : public FileChooser {
public:
    std::optional<QString> chooseLogToOpen(QWidget*) override
    {
        ++openAsked;
        return openPath;
    }
    std::optional<QString> chooseSaveAsTarget(QWidget*) override
    {
        ++saveAsAsked;
        return saveAsPath;
    }

    std::optional<QStringList> chooseActivities(QWidget*) override
    {
        ++activitiesAsked;
        return activityPaths;
    }

    std::optional<QString> openPath;
    std::optional<QString> saveAsPath;
    int openAsked = 0;
    int saveAsAsked = 0;
    std::optional<QStringList> activityPaths;
    int activitiesAsked = 0;
};
