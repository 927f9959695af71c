#include "platform/widgets/rowlistview.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>

RowListView::RowListView(QWidget* parent, QAbstractItemView::SelectionMode selection) : QTableView(parent)
{
    // A table rather than a tree: a tree view lays every row out again on each change, which
    // at a million rows keeps the window from answering for tens of milliseconds per batch.
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(selection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Enter and Return on the current row, a double-click on a row (or a single click where the
    // desktop opens items that way); a double-click on empty space activates nothing.
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowActivated(index.row());
    });
}

bool RowListView::event(QEvent* event)
{
    // A right-click on the headings or the frame comes to the view itself, in the view's own
    // coordinates, where the first rows would lie under the headings: it is a click on no row.
    // Left alone, the view would pass it on to the window.
    if (event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (menuEvent->reason() != QContextMenuEvent::Keyboard) {
            menuEvent->accept();
            emit rowMenuRequested(-1, menuEvent->globalPos());
            return true;
        }
    }
    return QTableView::event(event);
}

void RowListView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        requestKeyboardMenu();
        return;
    }
    // A click on the rows' area, in the area's coordinates.
    const QModelIndex index = indexAt(event->pos());
    emit rowMenuRequested(index.isValid() ? index.row() : -1, event->globalPos());
}

void RowListView::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 is the menu key of keyboards that have none.
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (menuKey || shiftF10) {
        event->accept();
        requestKeyboardMenu();
        return;
    }
    QTableView::keyPressEvent(event);
}

void RowListView::requestKeyboardMenu()
{
    // The row with the focus frame, selected or not.
    const QModelIndex index = currentIndex();
    const QPoint where = index.isValid() ? visualRect(index).center() : QPoint(0, 0);
    emit rowMenuRequested(index.isValid() ? index.row() : -1, viewport()->mapToGlobal(where));
}
