#pragma once

#include "app/filechooser.h"
#include "data/logstore.h"
#include "shell/windowopener.h"
#include "shell/windowregistry.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class DateTreeModel;
class DateTreeView;
class LogWindows;
class QLabel;
class QMenu;
class TreeObject;

/**
 * The main window: the date tree of the open log, the file commands, and the hub through which
 * every other window reaches the log and the routes and is opened. It lives for the whole run;
 * closing it ends the program.
 */
class KorvaloFrame final : public QMainWindow, public WindowOpener {
    Q_OBJECT

public:
    static const QString kPlacementKey;

    /**
     * Opens the log at `path`, created when missing, or the untitled log when there is none.
     * Throws CError when that log cannot be opened. `chooser` asks for paths; by default the
     * desktop's file dialog.
     */
    explicit KorvaloFrame(const std::optional<QString>& path, std::unique_ptr<FileChooser> chooser = nullptr,
                          QWidget* parent = nullptr);
    ~KorvaloFrame() override;

    LogStore& log() { return m_log; }
    const LogStore& log() const { return m_log; }

    /** Runs a command of the context menus or the accelerators, one of Commands::Command. */
    void command(int id);
    void openWindow(const WindowRequest& request) override;
    /** Brings the node's performances window to the front, or opens one for it. */
    void openNode(TreeObject& node);
    /** Opens the node of the year or month of `key`; nothing when the tree has none. */
    void openPerformancesForKey(const DateKey& key);

    DateTreeView* tree() const { return m_tree; }
    DateTreeModel* treeModel() const { return m_model; }
    QMenu* itemMenu() const { return m_itemMenu; }
    QMenu* backgroundMenu() const { return m_backgroundMenu; }
    QLabel* informationLine() const { return m_informationLine; }
    /** The date key of the node the item menu was last opened on. */
    DateKey currentKey() const { return m_currentKey; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createTree();
    void createMenus();
    void createInformationLine();
    void connectLog();
    void loadStartingLog(const std::optional<QString>& path);

    void newLog();
    void openLog();
    /** Whether the open log was copied and the copy loaded; false when cancelled or failed. */
    bool saveLogAs();
    void dropLog(const QString& path);
    /** Import activities...: the files or folder the user chooses, in the preview. */
    void importActivities();
    /** The preview of an import of the activities of `paths`. */
    void previewActivities(const QStringList& paths);
    /** Open and drop: `path`, once it has shown that it can be opened, in place of the open log. */
    void openInPlace(const QString& path);
    /** Whether letting go of the open log would throw workouts away: an untitled log with records. */
    bool holdsUnsavedWorkouts() const;
    /**
     * Before New, Open or a drop lets go of an untitled log that holds workouts, asks as quitting
     * does, with Save as... besides; whether the command may go on.
     */
    bool mayLetGoOfUntitled();
    /**
     * Runs a file command; a failure shows `failureText`, or the error's own text when empty.
     * Whether the command succeeded.
     */
    bool guarded(const std::function<void()>& action, const QString& failureText = {});

    /** Says how many records of the loaded log were left out as damaged. */
    void tellOfDamagedRecords(std::uint32_t damaged);
    void showPreferences();
    void showProductInformation();
    void showHelp(int id);
    /** The window the registry makes for `request`, taken in by the log's windows; none when the kind has none. */
    QWidget* createWindow(const WindowRequest& request);

    void buildTree();
    void updateTitle();
    void showNodeMenu(const QModelIndex& index, const QPoint& globalPos);
    void showBackgroundMenu(const QPoint& globalPos);

    LogStore m_log;
    std::unique_ptr<FileChooser> m_chooser;
    WindowRegistry m_registry;
    LogWindows* m_windows = nullptr;
    DateTreeModel* m_model = nullptr;
    DateTreeView* m_tree = nullptr;
    QMenu* m_itemMenu = nullptr;
    QMenu* m_backgroundMenu = nullptr;
    QLabel* m_informationLine = nullptr;
    DateKey m_currentKey = DateKeys::kAllYears;
};
