#include "shell/undocommands.h"

#include "data/loghistory.h"
#include "platform/cerror.h"
#include "platform/widgets/messages.h"
#include "resources/commands.h"
#include "resources/strings.h"

namespace UndoCommands {

namespace {

/** Runs an undo or a redo; a failure throws before the history has moved, so it only needs showing. */
template <typename Step>
void stepShowingFailure(QWidget* owner, Step step)
{
    try {
        step();
    } catch (const CError& error) {
        Messages::whoa(owner, error.text());
    }
}

} // namespace

QString undoHint(const LogHistory& history)
{
    return history.canUndo() ? QStringLiteral("Undo ") + history.toUndo().description : Strings::hint(Commands::Undo);
}

QString redoHint(const LogHistory& history)
{
    return history.canRedo() ? QStringLiteral("Redo ") + history.toRedo().description : Strings::hint(Commands::Redo);
}

void undo(LogHistory& history, QWidget* owner)
{
    stepShowingFailure(owner, [&history] { history.undo(); });
}

void redo(LogHistory& history, QWidget* owner)
{
    stepShowingFailure(owner, [&history] { history.redo(); });
}

} // namespace UndoCommands
