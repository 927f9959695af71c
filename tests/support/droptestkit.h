#pragma once

// Dragging files onto a widget as a file manager does, and logs to drag: a drag enters, moves and
// lets go, each step an event sent to the widget that takes drops.

#include "data/performancesfile.h"
#include "scratchdirectory.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <memory>

/** A copy of the fixture with the type stamped on it, the way the program leaves a log. */
inline QString stampedLog(const ScratchDirectory& env, const QString& fixture, const QString& name)
{
    const QString path = env.copyFixture(fixture, name);
    PerformancesFile file;
    file.open(path);
    return path;
}

/** What a file manager drags: the files' addresses. */
inline std::unique_ptr<QMimeData> filesData(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

/** How a widget answered a drag: whether it took it in on entering, and the move with a drop it would take. */
struct DragAnswer {
    bool entered = false;
    bool taken = false;
};

/** Drags `data` into `target` and to `pos`, without letting go. */
inline DragAnswer dragTo(QWidget* target, const QMimeData& data, const QPoint& pos, Qt::DropActions actions)
{
    QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return {};
    QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    return DragAnswer{.entered = true, .taken = move.isAccepted() && move.dropAction() != Qt::IgnoreAction};
}

/** Drags `data` to `pos` of `target` and reports whether it would take it. */
inline bool dragIsTaken(QWidget* target, const QMimeData& data, const QPoint& pos,
                        Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
{
    return dragTo(target, data, pos, actions).taken;
}

/**
 * Drags `data` over `pos` of `target` and lets go there, even where the move was refused, so that
 * the drop answers for itself; whether it took the drop. A drag refused on entering never ends in
 * a drop.
 */
inline bool dropOn(QWidget* target, const QMimeData& data, const QPoint& pos,
                   Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
{
    if (!dragTo(target, data, pos, actions).entered)
        return false;
    QDropEvent dropped(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}
