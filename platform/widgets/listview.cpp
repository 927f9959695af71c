#include "platform/widgets/listview.h"

#include <QHeaderView>
#include <QTableView>

namespace ListView {

QTableView* create(QWidget* parent, QAbstractItemView::SelectionMode selection)
{
    // A table rather than a tree: a tree view lays every row out again on each change, which
    // at a million rows keeps the window from answering for tens of milliseconds per batch.
    auto* view = new QTableView(parent);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsMovable(false);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(selection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

} // namespace ListView
