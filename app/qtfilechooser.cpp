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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
