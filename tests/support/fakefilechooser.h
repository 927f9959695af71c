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

    std::optional<QString> openPath;
    std::optional<QString> saveAsPath;
    int openAsked = 0;
    int saveAsAsked = 0;
};
