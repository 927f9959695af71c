#pragma once

#include "platform/widgets/rowlistview.h"

#include <QMainWindow>
#include <QString>

#include <vector>

class QAbstractItemModel;
class QContextMenuEvent;

/**
 * What the two summaries share: a list filled once when the window opens, an information line,
 * the program's help, and a position kept in the profile under the window's own key. A subclass
 * gives the model and answers the context menu.
 */
class SummaryFrame : public QMainWindow {
    Q_OBJECT

public:
    ~SummaryFrame() override;

    RowListView* view() const { return m_view; }

protected:
    /** How wide a column is at least, in digits; a wider value widens its column. */
    struct ColumnRoom {
        int column;
        int digits;
    };

    /** F1 in the window shows help panel `helpPanel`. */
    SummaryFrame(const QString& placementKey, const QString& title, int helpPanel, QWidget* parent);

    /** Lists `model`, which the window takes, in columns at least as wide as `rooms` give. */
    void showModel(QAbstractItemModel* model, const std::vector<ColumnRoom>& rooms);
    /** Restores the kept position, shows the window and brings it to the front. */
    void place();

    /** A right-click or the menu key on row `row` (-1: on no row), to open a menu at `globalPos`. */
    virtual void contextMenuAt(int row, const QPoint& globalPos) = 0;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildView();
    void buildStatusLine();
    void fitColumns(const std::vector<ColumnRoom>& rooms);

    const QString m_placementKey;
    RowListView* m_view = nullptr;
};
