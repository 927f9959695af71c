#pragma once

#include <QString>

class LogHistory;
class QWidget;

/** The windows' Undo and Redo items over the open log's one history. */
namespace UndoCommands {

/** "Undo delete of 12 Mar 2026 on Hill loop", or the Undo item's own hint when nothing is left. */
QString undoHint(const LogHistory& history);
/** "Redo new performance of 12 Mar 2026 on Hill loop", or the Redo item's own hint. */
QString redoHint(const LogHistory& history);

/** Undoes the last change; a failure is shown to `owner` and leaves the history as it was. */
void undo(LogHistory& history, QWidget* owner);
void redo(LogHistory& history, QWidget* owner);

} // namespace UndoCommands
