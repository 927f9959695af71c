/*
 * Carries a table view's current row, selection and scroll position across a change that moves its
 * rows. note() stores them as record numbers before the change, and restore() looks up where those
 * records are afterwards. Each note serves one restore.
 */
#include "performances/viewrowkeeper.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTableView>

#include <unordered_set>

ViewRowKeeper::ViewRowKeeper(QTableView* view, RecordOf recordOf) : m_view(view), m_recordOf(std::move(recordOf)) {}

void ViewRowKeeper::note()
{
    // A selection of thousands of rows is not worth walking the list for again.
    constexpr std::size_t kMostSelectedKept = 1000;
    State state;
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid())
        state.current = m_recordOf(current.row());
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows()) {
        if (state.selected.size() >= kMostSelectedKept)
            break;
        state.selected.push_back(m_recordOf(index.row()));
    }
    // rowAt() gives -1 for no row; row 0 is left out too, so a list at its top is not scrolled to
    // follow its first record.
    const int top = m_view->rowAt(0);
    if (top > 0)
        state.top = m_recordOf(top);
    m_state = std::move(state);
}

void ViewRowKeeper::restore()
{
    if (!m_state)
        return;
    const State state = std::move(*m_state);
    m_state.reset();
    if (!state.current && state.selected.empty() && !state.top)
        return;
    // One walk finds everything: records leave this set as they turn up, and the loop ends once it
    // is empty. A record that is gone makes it run through all rows.
    std::unordered_set<std::uint32_t> wanted(state.selected.begin(), state.selected.end());
    if (state.current)
        wanted.insert(*state.current);
    if (state.top)
        wanted.insert(*state.top);
    QItemSelection selection;
    std::optional<int> currentRow;
    std::optional<int> topRow;
    // A separate copy, since wanted shrinks during the walk and also holds the current and top
    // records.
    const std::unordered_set<std::uint32_t> selected(state.selected.begin(), state.selected.end());
    const int rows = m_view->model()->rowCount();
    for (int r = 0; r < rows && !wanted.empty(); ++r) {
        const std::uint32_t record = m_recordOf(r);
        if (!wanted.erase(record))
            continue;
        if (selected.count(record))
            selection.select(m_view->model()->index(r, 0), m_view->model()->index(r, m_view->model()->columnCount() - 1));
        if (state.current == record)
            currentRow = r;
        if (state.top == record)
            topRow = r;
    }
    QItemSelectionModel* selectionModel = m_view->selectionModel();
    // NoUpdate moves the current index without touching the selection, which the next call
    // replaces as a whole.
    if (currentRow)
        selectionModel->setCurrentIndex(m_view->model()->index(*currentRow, 0), QItemSelectionModel::NoUpdate);
    selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    if (topRow)
        m_view->scrollTo(m_view->model()->index(*topRow, 0), QAbstractItemView::PositionAtTop);
}
