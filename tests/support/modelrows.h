#pragma once

// The rows of a list's model as text, for comparing what a window lists with what it should.

#include <QAbstractItemModel>
#include <QStringList>

namespace ModelRows {

/** Every row as its cells joined by '|'. */
inline QStringList listed(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace ModelRows
