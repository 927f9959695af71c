#pragma once

#include "data/datekey.h"
#include "performances/performancesmodel.h"

#include <QMainWindow>
#include <QTimer>

#include <optional>

class LogStore;
class PerformancesFeed;
class QLabel;
class QMenu;
class QProgressBar;
class QTableView;
class WindowOpener;

/**
 * The performances of one node of the date tree: all years, a year or a month. The list fills
 * on a worker thread while the window is already usable and then follows every change of the
 * log. Closed during the fill, the window stays until the loader has finished its record.
 */
class PerformancesFrame final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr char kPlacementKey[] = "PerformancesFrame";

    PerformancesFrame(LogStore& store, WindowOpener& opener, const DateKey& key, QWidget* parent = nullptr);
    ~PerformancesFrame() override;

    DateKey dateKey() const { return m_key; }
    bool isLoading() const;
    /** Whether a sort of the list is under way on a worker thread. */
    bool isSorting() const;
    QTableView* view() const { return m_view; }
    PerformancesModel* model() const { return m_model; }

signals:
    /** The fill has ended; every row read is listed. */
    void loadFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Target { MenuRow, Selection };

    void buildView();
    void buildMenus();
    void buildStatusLine();

    void showMenuAt(const QPoint& viewportPos, bool fromKeyboard);
    void runCommand(int command, Target target);
    std::optional<int> targetRow(Target target) const;
    std::optional<int> firstSelectedRow() const;
    void openRow(int row);
    void deleteRow(int row);
    void selectRowAfterDelete(int row);

    void sortList(PerformancesModel::Order order);
    void sortByHeading(int column);
    /** Puts the headings' arrow on the column of the order in force (or on its way). */
    void showSortIndicator();

    /** Before the fill moves rows: the record at the top of the view, or the current one if in view. */
    void noteRowsInView();
    /** After it: that record is where it was in the view. */
    void keepRowsInView();

    void showProgress(int percent);
    void fillEnded(bool stopped);
    void reportMissingRoute();
    void reportFailure(const QString& text);

    LogStore& m_store;
    WindowOpener& m_opener;
    const DateKey m_key;

    PerformancesModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    PerformancesFeed* m_feed = nullptr;
    QMenu* m_rowMenu = nullptr;
    QMenu* m_backgroundMenu = nullptr;
    /** The record of the row the row menu was opened on. */
    std::optional<std::uint32_t> m_menuRecord;
    QLabel* m_defaultText = nullptr;
    QProgressBar* m_progress = nullptr;
    /** A progress bar repaints at once on every change; it is brought up to date a few times a second. */
    QTimer m_progressTimer;
    int m_percent = 0;

    struct Anchor {
        std::uint32_t record = 0;
        int rowsFromTop = 0;
    };
    std::optional<Anchor> m_anchor;

    bool m_closing = false;
    bool m_reporting = false;
};
