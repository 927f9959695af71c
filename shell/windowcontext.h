#pragma once

class LogStore;
class QWidget;
class WindowOpener;

/**
 * What a window factory is given: the open log, the opener through which the new window asks for
 * further windows, and the main window, which keeps the windows that outlive the one that asked.
 */
struct WindowContext {
    LogStore& log;
    WindowOpener& opener;
    QWidget* mainWindow = nullptr;
};
