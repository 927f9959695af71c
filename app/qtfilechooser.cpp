#include "app/qtfilechooser.h"

#include "app/helpviewer.h"
#include "app/performancesfilefilter.h"
#include "platform/widgets/commandmenu.h"
#include "platform/filetype.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

#include <iterator>

namespace {
constexpr int kOpenCommand = 2002;
constexpr int kSaveAsCommand = 2003;
constexpr int kImportActivitiesCommand = 2712;
constexpr QSize kDialogSize(960, 500);
/** Wide enough for a long log name with its folder's other columns still in view. */
constexpr int kNameColumnWidth = 340;
/** Size, type and date modified: wide enough for "Performances File" and a full date and time. */
constexpr int kOtherColumnWidths[] = {90, 170, 170};

/** Gives the name column of the dialog's detail list room to be read. */
void widenColumns(QFileDialog& dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        list->header()->setMinimumSectionSize(80);
        list->header()->resizeSection(0, kNameColumnWidth);
        for (int column = 1; column <= static_cast<int>(std::size(kOtherColumnWidths)); ++column)
            list->header()->resizeSection(column, kOtherColumnWidths[column - 1]);
    }
}

/** Under the first choice, the list shows folders and logs only. */
void filterLogs(QFileDialog& dialog)
{
    auto* filter = new PerformancesFileFilter(&dialog);
    dialog.setProxyModel(filter);
    QObject::connect(&dialog, &QFileDialog::filterSelected, filter,
                     [filter](const QString& chosen) { filter->setOnlyLogs(chosen == QtFileChooser::typeFilter()); });
}

} // namespace

const QString QtFileChooser::kOpenTitle = QStringLiteral("Open a Performances File");
const QString QtFileChooser::kSaveAsTitle = QStringLiteral("Save as a Performances file");
const QString QtFileChooser::kActivitiesTitle = QStringLiteral("Import activities: choose files, or a folder");
const QString QtFileChooser::kWholeFolderText = QStringLiteral("&Whole folder");

QString QtFileChooser::typeFilter()
{
    return QString::fromLatin1(kPerformancesFileType) + QStringLiteral(" (*)");
}

QString QtFileChooser::allFilesFilter()
{
    return QStringLiteral("All files (*)");
}

std::optional<QString> QtFileChooser::chooseLogToOpen(QWidget* owner)
{
    QFileDialog dialog(owner, kOpenTitle, QDir::currentPath());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog, kOpenCommand);
}

std::optional<QString> QtFileChooser::chooseSaveAsTarget(QWidget* owner)
{
    QFileDialog dialog(owner, kSaveAsTitle, QDir::currentPath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return run(dialog, kSaveAsCommand);
}

std::optional<QString> QtFileChooser::run(QFileDialog& dialog, int helpPanel)
{
    // Logs carry their type in the file system, not in their names: the name filters take every
    // file, and the proxy picks out the logs.
    dialog.setNameFilters({typeFilter(), allFilesFilter()});
    dialog.selectNameFilter(typeFilter());
    filterLogs(dialog);
    widenColumns(dialog);
    dialog.resize(kDialogSize);
    addHelpButton(dialog, helpPanel);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void QtFileChooser::addHelpButton(QFileDialog& dialog, int helpPanel)
{
    CommandMenu::setHelpPanel(&dialog, helpPanel);
    // The widget dialog gets a Help button; a desktop's own dialog has its own ways.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
        help->setFocusPolicy(Qt::NoFocus);
        QObject::connect(help, &QPushButton::clicked, &dialog, [helpPanel] {
            if (HelpViewer* viewer = HelpViewer::instance())
                viewer->showPanel(helpPanel);
        });
    }
}

// A file dialog chooses files or a folder, never both: the widget dialog, which every desktop
// has, takes files with Open and the folder it shows with a button of its own.
std::optional<QStringList> QtFileChooser::chooseActivities(QWidget* owner)
{
    QFileDialog dialog(owner, kActivitiesTitle, QDir::homePath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({QStringLiteral("Activities (*.gpx *.tcx *.fit)"), allFilesFilter()});
    widenColumns(dialog);
    dialog.resize(kDialogSize);
    std::optional<QStringList> folder;
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* whole = buttons->addButton(kWholeFolderText, QDialogButtonBox::ActionRole);
        QObject::connect(whole, &QPushButton::clicked, &dialog, [&dialog, &folder] {
            folder = QStringList{dialog.directory().absolutePath()};
            static_cast<QDialog&>(dialog).done(QDialog::Accepted);
        });
    }
    addHelpButton(dialog, kImportActivitiesCommand);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (folder)
        return folder;
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::nullopt : std::optional<QStringList>(files);
}
