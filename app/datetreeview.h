#pragma once

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTreeView>

class QMimeData;

/**
 * The main window's tree: it asks for the item menu over a node and the background menu over
 * empty space, and takes a performances file, or activity files and folders of them, dropped on
 * empty space.
 */
class DateTreeView final : public QTreeView {
    Q_OBJECT

public:
    explicit DateTreeView(QWidget* parent = nullptr);

    /** The local file that `data` carries first when it is a performances file; empty otherwise. */
    static QString droppedLogPath(const QMimeData* data);
    /**
     * The local .gpx, .tcx and .fit files and the folders that `data` carries, when it carries
     * no performances file first; empty otherwise.
     */
    static QStringList droppedActivityPaths(const QMimeData* data);

signals:
    void nodeMenuRequested(const QModelIndex& index, const QPoint& globalPos);
    void backgroundMenuRequested(const QPoint& globalPos);
    void logDropped(const QString& path);
    void activitiesDropped(const QStringList& paths);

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
    /** Whether `data` is a drop the tree takes on its empty space: a log, or activities. */
    static bool isTakenDrop(const QMimeData* data);
    QModelIndex currentNode() const;
    /** The menu key: the current node's menu at the node, or the background menu. */
    void requestKeyboardMenu();
};
