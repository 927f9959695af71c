#pragma once

#include "data/datekey.h"
#include "performances/performancesmodel.h"
#include "platform/widgets/rowlistview.h"
#include "shell/commanddispatch.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <optional>

class LogStore;
class PerformancesFeed;
class PerformancesFilterModel;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class ViewRowKeeper;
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
    RowListView* view() const { return m_view; }
    /** Every row of the window's node, shown or not. */
    PerformancesModel* model() const { return m_model; }
    /** The rows the filter lets through; the view shows them while the filter line holds a text. */
    PerformancesFilterModel* filterModel() const { return m_filter; }
    QLineEdit* filterLine() const { return m_filterLine; }
    /** Shows the filter line and gives it the focus (Ctrl+F). */
    void showFilter();
    /** Clears the filter, hides its line and gives the focus back to the list (Escape). */
    void clearFilter();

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
    void buildFilter();

    void applyFilter(const QString& text);
    /** The filter has listed the rows of a new text: the view shows them from the top. */
    void showFilterFromTop();
    /** Puts `model` under the view, keeping the column widths, the current row and the selection. */
    void showModel(QAbstractItemModel* model);
    bool isFiltered() const;
    /** The rows as the user sees them: filtered or all. */
    int shownCount() const;
    const PerformanceRow& shownRow(int row) const;
    std::optional<int> shownRowOf(std::uint32_t record) const;
    QModelIndex shownIndex(int row, int column) const;

    /** The row menu of `row`, or the background menu for no row (-1), at `globalPos`. */
    void showMenuFor(int row, const QPoint& globalPos);
    void runCommand(int command, Target target);
    /** The row of the menu, or for a key the first selected row, else the current one; may be none. */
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
    const CommandDispatch m_commands;

    PerformancesModel* m_model = nullptr;
    RowListView* m_view = nullptr;
    PerformancesFeed* m_feed = nullptr;
    PerformancesFilterModel* m_filter = nullptr;
    QLineEdit* m_filterLine = nullptr;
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
    std::unique_ptr<ViewRowKeeper> m_rowKeeper;

    bool m_closing = false;
    bool m_reporting = false;
    /** A new filter text is typed whose rows the filter has not listed yet. */
    bool m_filterTextToShow = false;
};
