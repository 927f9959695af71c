#pragma once

#include <QObject>
#include <QString>

class LogStore;
class QUndoStack;

/**
 * The open log's history as a QUndoStack, for the windows' Undo and Redo items. The log store
 * keeps the changes themselves and does every undo and redo; this stack mirrors it: a command
 * is pushed for each change the store records and the stack is cleared when the history ends.
 * One per log store, shared by every window of the log.
 */
class LogUndoStack final : public QObject {
    Q_OBJECT

public:
    /** The stack of `log`, made the first time it is asked for. */
    static LogUndoStack& of(LogStore& log);

    QUndoStack& stack() { return *m_stack; }
    /** "Undo delete of 12 Mar 2026 on Hill loop", or "Nothing to undo". */
    QString undoHint() const;
    /** "Redo new performance of 12 Mar 2026 on Hill loop", or "Nothing to redo". */
    QString redoHint() const;

    /** Undoes the last change; a failure is shown to `owner` and leaves the history as it was. */
    void undo(QWidget* owner);
    void redo(QWidget* owner);

private:
    explicit LogUndoStack(LogStore& log);

    LogStore& m_log;
    QUndoStack* m_stack;
};
