/*
 * Keeps the log's changes in one list, with m_done counting those in effect; undo and redo step
 * that count after applying a change.
 */
#include "data/loghistory.h"

#include "data/logstore.h"

LogHistory::LogHistory(LogStore& log) : QObject(&log), m_log(log)
{
    connect(&log, &LogStore::changeMade, this, &LogHistory::record);
    connect(&log, &LogStore::closed, this, &LogHistory::clear);
}

bool LogHistory::undo()
{
    if (!canUndo())
        return false;
    m_log.applyChange(toUndo(), LogChange::Direction::Back);
    // Moved only once applyChange has returned, so an exception from it leaves the position
    // unchanged.
    --m_done;
    emit historyMoved();
    return true;
}

bool LogHistory::redo()
{
    if (!canRedo())
        return false;
    m_log.applyChange(toRedo(), LogChange::Direction::Forward);
    ++m_done;
    emit historyMoved();
    return true;
}

void LogHistory::record(const LogChange& change)
{
    // Drops the undone changes: with 5 recorded and 2 undone, the list is cut to 3 before this one
    // becomes the fourth.
    m_changes.resize(m_done);
    m_changes.push_back(change);
    m_done = m_changes.size();
    emit changeRecorded(change.description);
}

void LogHistory::clear()
{
    if (m_changes.empty())
        return;
    m_changes.clear();
    m_done = 0;
    emit historyCleared();
}
