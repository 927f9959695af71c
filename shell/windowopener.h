#pragma once

#include "shell/windowrequest.h"

/** The one place that opens the program's windows; the main window implements it. */
class WindowOpener {
public:
    virtual ~WindowOpener() = default;
    virtual void openWindow(const WindowRequest& request) = 0;
};
