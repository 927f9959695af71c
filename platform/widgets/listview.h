#pragma once

#include <QAbstractItemView>

class QTableView;
class QWidget;

/** The lists of the program's windows: plain rows of text, one record a row, read only. */
namespace ListView {

/**
 * A table view owned by `parent` with no grid, no row numbers, rows of one fixed height (so a
 * million of them cost nothing to lay out), headings that neither move nor light up, the last
 * column stretched, whole rows selected in `selection` mode and nothing edited in place.
 */
QTableView* create(QWidget* parent, QAbstractItemView::SelectionMode selection);

} // namespace ListView
