#pragma once

#include "app/filechooser.h"

class QFileDialog;

/** The desktop's file dialog, modal over its owner. */
class QtFileChooser final : public FileChooser {
public:
    static const QString kOpenTitle;
    static const QString kSaveAsTitle;
    /** The type the dialogs list first: performances files, whatever their names. */
    static QString typeFilter();
    /** The second choice: every file. */
    static QString allFilesFilter();

    std::optional<QString> chooseLogToOpen(QWidget* owner) override;
    std::optional<QString> chooseSaveAsTarget(QWidget* owner) override;

private:
    static std::optional<QString> run(QFileDialog& dialog, int helpPanel);
};
