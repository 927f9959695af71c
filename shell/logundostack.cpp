/*
 * Mirrors the log store's history in a QUndoStack. A recorded change arrives as a signal and
 * becomes a command on the stack; undo and redo then travel from the stack through that command
 * back to the store. The two stay in step only if steps are taken through this stack, since
 * calling the store directly would not move the stack's index.
 */
#include "shell/logundostack.h"

#include "data/logstore.h"
#include "platform/cerror.h"
#include "platform/widgets/messages.h"
#include "resources/commands.h"
#include "resources/strings.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace {

/** A change the log store has already made: the first redo, on the push, does nothing. */
class LogChangeCommand final : public QUndoCommand {
public:
    LogChangeCommand(LogStore& log, const QString& description) : QUndoCommand(description), m_log(log) {}

    void undo() override { m_log.undo(); }
    void redo() override
    {
        // QUndoStack::push calls redo at once. Without this flag the store would be told to redo a
        // change it has just made; from the second call on, the redo is real.
        if (m_pushed)
            m_log.redo();
        m_pushed = true;
    }

private:
    LogStore& m_log;
    bool m_pushed = false;
};

} // namespace

LogUndoStack& LogUndoStack::of(LogStore& log)
{
    // The log's child list serves as the registry: the constructor makes the stack a child of the
    // log, so it is found here later and is destroyed with the log.
    if (auto* existing = log.findChild<LogUndoStack*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new LogUndoStack(log);
}

LogUndoStack::LogUndoStack(LogStore& log) : QObject(&log), m_log(log), m_stack(new QUndoStack(this))
{
    connect(&log, &LogStore::changeRecorded, this, [this](const QString& description) {
        // The stack takes ownership of the command and discards any commands that were waiting for
        // redo.
        m_stack->push(new LogChangeCommand(m_log, description));
    });
    connect(&log, &LogStore::historyCleared, m_stack, &QUndoStack::clear);
}

QString LogUndoStack::undoHint() const
{
    return m_stack->canUndo() ? QStringLiteral("Undo ") + m_stack->undoText() : Strings::hint(Commands::Undo);
}

QString LogUndoStack::redoHint() const
{
    return m_stack->canRedo() ? QStringLiteral("Redo ") + m_stack->redoText() : Strings::hint(Commands::Redo);
}

void LogUndoStack::undo(QWidget* owner)
{
    // Guards the shortcut as well as the menu item: with nothing to undo, the call does nothing.
    if (!m_stack->canUndo())
        return;
    // A failed undo throws before either the store's history or the stack has moved.
    try {
        m_stack->undo();
    } catch (const CError& error) {
        Messages::whoa(owner, error.text());
    }
}

void LogUndoStack::redo(QWidget* owner)
{
    if (!m_stack->canRedo())
        return;
    try {
        m_stack->redo();
    } catch (const CError& error) {
        Messages::whoa(owner, error.text());
    }
}
