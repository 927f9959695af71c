#pragma once

#include <QString>

#include <optional>

class QWidget;

/** Asks the user for the path of a performances file; the main window's file commands use it. */
class FileChooser {
public:
    virtual ~FileChooser() = default;
    /** The file to open, or none when the user cancels. */
    virtual std::optional<QString> chooseLogToOpen(QWidget* owner) = 0;
    /** The file to copy the log to, or none when the user cancels. */
    virtual std::optional<QString> chooseSaveAsTarget(QWidget* owner) = 0;
};
