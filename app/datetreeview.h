#pragma once

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QTreeView>

class QMimeData;

/**
 * The main window's tree: it asks for the item menu over a node and the background menu over
 * empty space, and takes a performances file dropped on empty space.
 */
class DateTreeView final : public QTreeView {
    Q_OBJECT

public:
    explicit DateTreeView(QWidget* parent = nullptr);

    /** The local file that `data` carries first when it is a performances file; empty otherwise. */
    static QString droppedLogPath(const QMimeData* data);

signals:
    void nodeMenuRequested(const QModelIndex& index, const QPoint& globalPos);
    void backgroundMenuRequested(const QPoint& globalPos);
    void logDropped(const QString& path);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /** Whether a drop at `pos` (viewport coordinates) would be taken; sets the drop action. */
    bool answerDrag(QDropEvent* event, const QPoint& pos) const;
    QModelIndex currentNode() const;
    /** The menu key: the current node's menu at the node, or the background menu. */
    void requestKeyboardMenu();
};
