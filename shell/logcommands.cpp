/*
 * Carries out undo, redo and the CSV export and import on an open log, and wires the first two to
 * a window's menu and shortcuts. A command enters through run, which hands undo and redo to
 * UndoCommands and the CSV commands to local functions that ask for a file, do the work and report
 * in the status bar. A CError thrown on the way ends as a message box over the window. The menu
 * and the shortcuts need attach as well, since menuItems only describes the entries.
 */
#include "shell/logcommands.h"

#include "data/csvimport.h"
#include "data/logcsv.h"
#include "data/logexport.h"
#include "data/loghistory.h"
#include "data/logstore.h"
#include "platform/cerror.h"
#include "platform/widgets/messages.h"
#include "resources/commands.h"
#include "resources/strings.h"
#include "shell/undocommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStatusBar>

namespace LogCommands {

namespace {

using namespace Commands;

// Looks at the menu's own actions and not inside submenus; gives null when none carries the
// command.
QAction* findItem(QMenu* menu, int command)
{
    for (QAction* action : menu->actions()) {
        // An action without data reads as 0, so separators and plain entries do not match a
        // non-zero command.
        if (action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

void showStatus(QWidget* window, const QString& text)
{
    // A window that is not a QMainWindow has no status bar to use, so the text is dropped;
    // elsewhere it stays for 5 seconds.
    if (auto* frame = qobject_cast<QMainWindow*>(window))
        frame->statusBar()->showMessage(text, 5000);
}

/**
 * "<log name>.csv" beside a named log, "Untitled.csv" in the current folder for the untitled one;
 * a log that is itself named so gets "<log name> export.csv", since it is never written over.
 */
QString suggestedCsvPath(const LogStore& log)
{
    if (log.isUntitled())
        return QDir::current().filePath(Strings::text(Strings::Untitled) + QStringLiteral(".csv"));
    const QFileInfo logFile(log.path());
    // completeBaseName drops only the last suffix: "hills.north.log" suggests "hills.north.csv".
    const QString suggested = logFile.absoluteDir().filePath(logFile.completeBaseName() + QStringLiteral(".csv"));
    // QFileInfo compares the files meant, not just the spelling of their paths. A log "runs.csv"
    // would suggest itself, so it falls through to "runs export.csv".
    if (QFileInfo(suggested) != logFile)
        return suggested;
    return logFile.absoluteDir().filePath(logFile.completeBaseName() + QStringLiteral(" export.csv"));
}

/** Whether the user lets the export replace `path`, which the file dialog did not ask about. */
bool mayReplace(QWidget* window, const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Export CSV"),
                    QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Yes | QMessageBox::No, window);
    // Keeps a path that contains markup characters from being rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    // Pressing Enter without reading leaves the existing file alone.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

/** The CSV file to write, ending in ".csv" whatever name the user typed; none when cancelled. */
QString chooseCsvPath(QWidget* window, const LogStore& log)
{
    QFileDialog dialog(window, QStringLiteral("Export CSV"), QString(), QStringLiteral("CSV files (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the suffix to a name without a dot, and asks before replacing that file.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(suggestedCsvPath(log));
    // Goes round again only when the user refuses a replacement; cancelling the dialog leaves the
    // loop and gives an empty path.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString chosen = dialog.selectedFiles().constFirst();
        // The dialog has already asked about this very name, so no second question is needed.
        // "RUNS.CSV" passes too and is not turned into "RUNS.CSV.csv".
        if (chosen.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
            return chosen;
        // A name with a dot of its own ("week.12") gets the suffix here, and its own question.
        const QString path = chosen + QStringLiteral(".csv");
        if (mayReplace(window, path))
            return path;
        // After a refusal the dialog reopens with the full name filled in, "week.12.csv" for a
        // typed "week.12", ready to be altered.
        dialog.selectFile(path);
    }
    return {};
}

void exportCsv(QWidget* window, LogStore& log, const DateKey& key)
{
    // The path comes first, so a cancelled dialog costs no reading of the performances.
    const QString path = chooseCsvPath(window, log);
    if (path.isEmpty())
        return;
    const auto file = log.performances();
    if (!file)
        return;
    // The filter limits the performances to those whose date matches the key, while the log's
    // routes are handed over whole. A CError from here skips the status text and is shown by run.
    LogExport::writeFile(path, *file, log.routes(), readDistanceUnit(),
                         [&key](const Performance& p) { return DateKeys::matchesDateKey(key, p.date); });
    showStatus(window, QStringLiteral("Exported to %1").arg(path));
}

/**
 * Reads and checks the whole file first, with a progress bar, so that a file that cannot be read
 * to its end or a bad line stores nothing; then stores every line as one change.
 */
void importCsv(QWidget* window, LogStore& log)
{
    const QString path = QFileDialog::getOpenFileName(window, QStringLiteral("Import CSV"), QString(), QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty())
        return;
    QProgressDialog progress(QStringLiteral("Reading %1...").arg(path), QStringLiteral("Cancel"), 0, 1000, window);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const auto step = [&progress](qint64 read, qint64 total) {
        // Scales to the bar's 0 to 1000: 512 of 2048 bytes gives 250. The product is formed in 64
        // bits before the cast, and the lower bound of 1 avoids dividing by zero for an empty
        // file.
        progress.setValue(static_cast<int>(read * 1000 / std::max<qint64>(1, total)));
        // Lets painting and timers go on during a long read, while clicks and keys wait, so that
        // no other command starts from this call.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !progress.wasCanceled();
    };
    CsvImport::FileOutcome outcome;
    try {
        outcome = CsvImport(log).importFile(path, readDistanceUnit(), step);
    } catch (const CError& error) {
        // Takes the progress dialog down before the message box appears over the same window.
        progress.reset();
        // Both texts go into one arg call, so a "%2" inside the path is not taken for the second
        // placeholder.
        Messages::whoa(window, QStringLiteral("Nothing was imported from %1.\n%2").arg(path, error.text()));
        return;
    }
    progress.reset();
    if (outcome.error) {
        // Only an error with a line number above 0 gets a message; otherwise the import ends
        // quietly.
        if (outcome.error->line > 0)
            Messages::whoa(window, QStringLiteral("Nothing was imported from %1.\n%2").arg(path, outcome.error->text()));
        return;
    }
    const auto counted = [](std::uint32_t n, const char* one, const char* many) {
        // Only 1 takes the singular: "1 new route", but "0 new routes".
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    showStatus(window, QStringLiteral("Imported %1 and %2")
                           .arg(counted(outcome.stored.performances, "performance", "performances"),
                                counted(outcome.stored.routesCreated, "new route", "new routes")));
}

} // namespace

std::vector<CommandMenuItem> menuItems()
{
    // The keys after the tab are only text; the working shortcuts are made in attach, and the two
    // must be changed together.
    return {
        {Undo, QStringLiteral("~Undo\tCtrl+Z"), {}},
        {Redo, QStringLiteral("Re~do\tCtrl+Shift+Z"), {}},
        {0, {}, {}},
        {ExportCsv, QStringLiteral("~Export CSV..."), {}},
        {ImportCsv, QStringLiteral("~Import CSV..."), {}},
    };
}

// Call it once per window: a second call would add the same key sequences again, and Qt triggers
// neither of two ambiguous shortcuts. The lambdas hold a reference to the history, so it must
// outlive the window, whose destruction ends the connections.
void attach(QWidget* window, QMenu* menu, LogStore& log)
{
    LogHistory& history = log.history();
    const auto addShortcut = [window](const QKeySequence& keys, const std::function<void()>& run) {
        auto* action = new QAction(window);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, window, run);
        window->addAction(action);
    };
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), [window, &history] { UndoCommands::undo(history, window); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [window, &history] { UndoCommands::redo(history, window); });
    // The items are looked up and refreshed each time the menu opens, so no signal from the
    // history is needed. The shortcuts stay enabled regardless.
    QObject::connect(menu, &QMenu::aboutToShow, window, [menu, &history] {
        if (QAction* item = findItem(menu, Undo)) {
            item->setEnabled(history.canUndo());
            item->setStatusTip(UndoCommands::undoHint(history));
        }
        if (QAction* item = findItem(menu, Redo)) {
            item->setEnabled(history.canRedo());
            item->setStatusTip(UndoCommands::redoHint(history));
        }
    });
}

// True means that the command belongs here, not that it succeeded; a cancelled file dialog also
// gives true.
bool run(int command, QWidget* window, LogStore& log, const DateKey& key)
{
    switch (command) {
    case Undo:
        UndoCommands::undo(log.history(), window);
        return true;
    case Redo:
        UndoCommands::redo(log.history(), window);
        return true;
    case ExportCsv:
    case ImportCsv:
        // Undo and redo stay outside the try because UndoCommands shows their failures itself.
        // Errors of importFile are already handled in importCsv; this catches what else the CSV
        // commands throw.
        try {
            if (command == ExportCsv)
                exportCsv(window, log, key);
            else
                importCsv(window, log);
        } catch (const CError& error) {
            Messages::whoa(window, error.text());
        }
        return true;
    default:
        return false;
    }
}

} // namespace LogCommands
