#pragma once

#include <QStyledItemDelegate>

/**
 * The editor of the preview's route column: a box that lists the log's routes and takes a name
 * typed in. A route picked from the list is taken at once; a name typed is taken with Enter or
 * when the box loses the focus.
 */
class ActivityRouteDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private slots:
    /** A route picked from the list, as in Qt's star delegate: the box that sent it commits and closes. */
    void commitAndCloseEditor();
};
