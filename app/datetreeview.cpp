#include "app/datetreeview.h"

#include "data/activityfile.h"
#include "platform/filetype.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

DateTreeView::DateTreeView(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setAccessibleName(QStringLiteral("Years and months"));
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click opens the node, as Enter does; the branch marks expand and collapse.
    setExpandsOnDoubleClick(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

QString DateTreeView::droppedLogPath(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    return isPerformancesFile(path) ? path : QString();
}

QStringList DateTreeView::droppedActivityPaths(const QMimeData* data)
{
    if (!data || !data->hasUrls() || !droppedLogPath(data).isEmpty())
        return {};
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir() || ActivityFile::hasActivitySuffix(path))
            paths.append(path);
    }
    return paths;
}

bool DateTreeView::isTakenDrop(const QMimeData* data)
{
    return !droppedLogPath(data).isEmpty() || !droppedActivityPaths(data).isEmpty();
}

QModelIndex DateTreeView::currentNode() const
{
    // The node with the focus frame, selected or not: the tree makes its first node current
    // without selecting it when the focus comes in from the keyboard.
    return currentIndex();
}

void DateTreeView::requestKeyboardMenu()
{
    const QModelIndex index = currentNode();
    if (index.isValid()) {
        scrollTo(index);
        emit nodeMenuRequested(index, viewport()->mapToGlobal(visualRect(index).center()));
    } else {
        emit backgroundMenuRequested(viewport()->mapToGlobal(QPoint(0, 0)));
    }
}

void DateTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid())
            emit nodeMenuRequested(index, event->globalPos());
        else
            emit backgroundMenuRequested(event->globalPos());
        return;
    }
    // From the keyboard: the current node's menu, or with no current node the background menu.
    requestKeyboardMenu();
}

void DateTreeView::keyPressEvent(QKeyEvent* event)
{
    // Escape lets go of the node, so that the menu key brings up the background menu.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && currentNode().isValid()) {
        selectionModel()->clear();
        event->accept();
        return;
    }
    // Shift+F10 is the menu key of keyboards that have none.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        requestKeyboardMenu();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool DateTreeView::answerDrag(QDropEvent* event, const QPoint& pos) const
{
    if (indexAt(pos).isValid() || !isTakenDrop(event->mimeData()))
        return false;
    // The files are read where they lie: never answer "move", or a file manager would remove them.
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    return true;
}

void DateTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!isTakenDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    // A drop is taken in wherever it enters, so that each move can answer for its own place.
    if (!answerDrag(event, event->position().toPoint()))
        event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void DateTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    event->setAccepted(answerDrag(event, event->position().toPoint()));
}

void DateTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void DateTreeView::dropEvent(QDropEvent* event)
{
    if (!answerDrag(event, event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->accept();
    const QString log = droppedLogPath(event->mimeData());
    if (!log.isEmpty())
        emit logDropped(log);
    else
        emit activitiesDropped(droppedActivityPaths(event->mimeData()));
}
