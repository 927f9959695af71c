#pragma once

#include "app/filechooser.h"

class QFileDialog;

/** The desktop's file dialog, modal over its owner. */
class QtFileChooser final : public FileChooser {
public:
    static const QString kOpenTitle;
    static const QString kSaveAsTitle;
    static const QString kActivitiesTitle;
    /** The button of the activities dialog that takes the folder shown, searched with the folders below it. */
    static const QString kWholeFolderText;
    /** The type the dialogs list first: performances files, whatever their names. */
    static QString typeFilter();
    /** The second choice: every file. */
    static QString allFilesFilter();

    std::optional<QString> chooseLogToOpen(QWidget* owner) override;
    std::optional<QString> chooseSaveAsTarget(QWidget* owner) override;
    std::optional<QStringList> chooseActivities(QWidget* owner) override;

private:
    static std::optional<QString> run(QFileDialog& dialog, int helpPanel);
    static void addHelpButton(QFileDialog& dialog, int helpPanel);
};
