#pragma once

// An opener for window tests: it stands in for the main window and remembers what it was asked for.

#include "platform/widgets/windowopener.h"

#include <vector>

class RecordingOpener final : public WindowOpener {
public:
    void openWindow(const WindowRequest& request) override { requests.push_back(request); }
    std::vector<WindowRequest> requests;
};
