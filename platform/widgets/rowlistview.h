#pragma once

#include <QTableView>

class QContextMenuEvent;
class QKeyEvent;

/**
 * The list of a window: plain rows of text, one record a row, read only. It asks for the menu of
 * a row, or of no row, and tells when a row is opened; the window decides what follows.
 */
class RowListView final : public QTableView {
    Q_OBJECT

public:
    /**
     * A list owned by `parent` with no grid, no row numbers, rows of one fixed height (so a
     * million of them cost nothing to lay out), headings that neither move nor light up, the last
     * column stretched, whole rows selected in `selection` mode and nothing edited in place.
     */
    RowListView(QWidget* parent, QAbstractItemView::SelectionMode selection);

signals:
    /**
     * A right-click on row `row`, or -1 on no row (the space below the rows, the headings), or the
     * Menu key or Shift+F10 on the current row (-1 when none is current); the menu opens at `globalPos`.
     */
    void rowMenuRequested(int row, const QPoint& globalPos);
    /** Enter or Return on the current row, or a double-click on a row. */
    void rowActivated(int row);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /** The menu of the current row, placed at the row; with no current row, at the list's corner. */
    void requestKeyboardMenu();
};
