#pragma once

#include "platform/widgets/rowlistview.h"
#include "summaries/summaryworker.h"

#include <QMainWindow>
#include <QString>

#include <memory>
#include <vector>

class LogStore;
class QAbstractItemModel;
class QContextMenuEvent;
class QLabel;

/**
 * What the two summaries share: a list filled once, an information line, the program's help, and
 * a position kept in the profile under the window's own key. The table is built on a worker
 * thread while the window shows that it is computing; a change of the log before the table is
 * listed builds it again, so the table always includes it. Once listed, the table stays as it is.
 * A subclass gives the model, the way its table is built, and answers the context menu.
 */
class SummaryFrame : public QMainWindow {
    Q_OBJECT

public:
    ~SummaryFrame() override;

    RowListView* view() const { return m_view; }
    /** Whether the table is still being built; the list is empty meanwhile. */
    bool isComputing() const { return m_worker != nullptr; }

signals:
    /** The table is listed. */
    void computed();

protected:
    /** How wide a column is at least, in digits; a wider value widens its column. */
    struct ColumnRoom {
        int column;
        int digits;
    };

    /** F1 in the window shows help panel `helpPanel`. */
    SummaryFrame(LogStore& store, const QString& placementKey, const QString& title, int helpPanel, QWidget* parent);

    /** Lists `model`, which the window takes, in columns at least as wide as `rooms` give. */
    void showModel(QAbstractItemModel* model, const std::vector<ColumnRoom>& rooms);
    /** Builds the table with `build` on a worker thread, from the log as it is now; takeTable lists it. */
    void compute(SummaryWorker::Build build);
    /** The table is built: the model lists it. */
    virtual void takeTable(const SummaryWorker::Table& table) = 0;
    /** Restores the kept position, shows the window and brings it to the front. */
    void place();

    /** A right-click or the menu key on row `row` (-1: on no row), to open a menu at `globalPos`. */
    virtual void contextMenuAt(int row, const QPoint& globalPos) = 0;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildView();
    void buildStatusLine();
    void followChanges();
    void fitColumns();
    void startWorker();
    void logChanged();
    void tableBuilt(const SummaryWorker::TablePtr& table);
    void reportFailure(const QString& text);
    void workerFinished();

    LogStore& m_store;
    const QString m_placementKey;
    RowListView* m_view = nullptr;
    QLabel* m_statusText = nullptr;
    std::vector<ColumnRoom> m_rooms;
    SummaryWorker::Build m_build;
    std::unique_ptr<SummaryWorker> m_worker;
    /** The log changed while the table was built: the pass is stopped and made again. */
    bool m_changedMeanwhile = false;
    /** The window closes once the worker has finished. */
    bool m_closing = false;
    /** A message box of this window is up. */
    bool m_reporting = false;
    /** The log could not be read: no table comes, and the window closes. */
    bool m_failed = false;
};
