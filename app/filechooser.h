#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

/** Asks the user for paths: of a performances file for the file commands, of activities for their import. */
class FileChooser {
public:
    virtual ~FileChooser() = default;
    /** The file to open, or none when the user cancels. */
    virtual std::optional<QString> chooseLogToOpen(QWidget* owner) = 0;
    /** The file to copy the log to, or none when the user cancels. */
    virtual std::optional<QString> chooseSaveAsTarget(QWidget* owner) = 0;
    /** GPX, TCX or FIT files, or a folder to search for them, or none when the user cancels. */
    virtual std::optional<QStringList> chooseActivities(QWidget* owner) = 0;
};
