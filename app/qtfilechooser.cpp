#include "app/qtfilechooser.h"

#include "app/helpviewer.h"
#include "platform/widgets/commandmenu.h"
#include "platform/filetype.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>

namespace {
constexpr int kOpenCommand = 2002;
constexpr int kSaveAsCommand = 2003;
} // namespace

const QString QtFileChooser::kOpenTitle = QStringLiteral("Open a Performances File");
const QString QtFileChooser::kSaveAsTitle = QStringLiteral("Save as a Performances file");

QString QtFileChooser::typeFilter()
{
    // Logs carry their type in the file system, not in their names: the filter lists every file.
    return QString::fromLatin1(kPerformancesFileType) + QStringLiteral(" (*)");
}

std::optional<QString> QtFileChooser::chooseLogToOpen(QWidget* owner)
{
    QFileDialog dialog(owner, kOpenTitle, QDir::currentPath(), typeFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog, kOpenCommand);
}

std::optional<QString> QtFileChooser::chooseSaveAsTarget(QWidget* owner)
{
    QFileDialog dialog(owner, kSaveAsTitle, QDir::currentPath(), typeFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return run(dialog, kSaveAsCommand);
}

std::optional<QString> QtFileChooser::run(QFileDialog& dialog, int helpPanel)
{
    dialog.selectNameFilter(typeFilter());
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
