#pragma once

// An opener that stands in for the main window in the tests of windows that ask for others.

#include "shell/windowopener.h"

#include <vector>

/** Remembers what it was asked to open, and opens nothing. */
class RecordingOpener final : public WindowOpener {
public:
    void openWindow(const WindowRequest& request) override { requests.push_back(request); }
    std::vector<WindowRequest> requests;
};
