/*
 * Edits a route name in an editable combo box whose text is the value. createEditor() fills the
 * list, setEditorData() shows the cell's present name and setModelData() writes the text back, so
 * a picked route and a typed name reach the model the same way.
 */
#include "activities/activityroutedelegate.h"

#include "activities/activitypreviewmodel.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

QWidget* ActivityRouteDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setAccessibleName(QStringLiteral("Route"));
    box->lineEdit()->setPlaceholderText(QStringLiteral("a route of the log, or a new route's name"));
    // A new name that begins like a route of the log stays as typed: nothing is filled in for it.
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // With a model of another class the list stays empty, but a name can still be typed.
    if (const auto* model = qobject_cast<const ActivityPreviewModel*>(index.model()))
        box->addItems(model->routeNames());
    // `activated` comes from the user's choice alone, so setting the index in setEditorData() does
    // not commit.
    connect(box, &QComboBox::activated, this, &ActivityRouteDelegate::commitAndCloseEditor);
    return box;
}

void ActivityRouteDelegate::commitAndCloseEditor()
{
    if (auto* box = qobject_cast<QComboBox*>(sender())) {
        // Commit comes first, while the editor still holds the text to be read.
        emit commitData(box);
        emit closeEditor(box);
    }
}

void ActivityRouteDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box)
        return;
    const QString name = index.data(Qt::EditRole).toString();
    // -1 when the name is not in the list; it is then shown as edit text.
    const int listed = box->findText(name);
    if (listed >= 0)
        box->setCurrentIndex(listed);
    else
        box->setEditText(name);
}

void ActivityRouteDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentText(), Qt::EditRole);
}
