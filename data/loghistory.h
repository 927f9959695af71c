#pragma once

#include "data/logchange.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <vector>

class LogStore;

/**
 * The changes made to the open log since it was opened, oldest first, and how many of them are
 * in effect: the ones after that point have been undone and can be made again. A new change
 * drops the undone ones; the history ends when the log is let go. It follows the store's
 * changes and takes them back or makes them again through the store, so there is one history
 * for every window of the log.
 */
class LogHistory final : public QObject {
    Q_OBJECT

public:
    explicit LogHistory(LogStore& log);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_changes.size(); }
    /** The change an undo takes back; only when canUndo(). */
    const LogChange& toUndo() const { return m_changes[m_done - 1]; }
    /** The change a redo makes again; only when canRedo(). */
    const LogChange& toRedo() const { return m_changes[m_done]; }

    std::size_t size() const { return m_changes.size(); }
    std::size_t doneCount() const { return m_done; }

    /**
     * Takes back the last change still in effect, with the signals the opposite change sends (a
     * performance undeleted is added again, a new one undone is removed); false when none is
     * left. A failure (CError) leaves the history where it was.
     */
    bool undo();
    /** Makes the last change undone again, with the signals of the change itself. */
    bool redo();

signals:
    /** A change was recorded; the undone ones were dropped. `description` says what it did. */
    void changeRecorded(const QString& description);
    /** An undo or a redo was made. */
    void historyMoved();
    /** The history ended: another log was loaded or the log closed. */
    void historyCleared();

private:
    void record(const LogChange& change);
    void clear();

    LogStore& m_log;
    std::vector<LogChange> m_changes;
    std::size_t m_done = 0;
};
