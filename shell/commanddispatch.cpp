/*
 * Tries a command on the log first, then as a window request. LogCommands::run answers true even
 * for a cancelled or failed CSV command, so such a command ends here and opens nothing.
 */
#include "shell/commanddispatch.h"

#include "shell/logcommands.h"
#include "shell/windowcommands.h"
#include "shell/windowopener.h"

CommandDispatch::CommandDispatch(QWidget* window, WindowOpener& opener, const DateKey& key, LogStore* log)
    : m_window(window), m_opener(opener), m_key(key), m_log(log)
{
}

bool CommandDispatch::run(int command, std::optional<quint16> rowRoute) const
{
    if (m_log && LogCommands::run(command, m_window, *m_log, m_key))
        return true;
    const std::optional<WindowRequest> request = WindowCommands::requestFor(command, m_key, rowRoute, m_window);
    if (!request)
        return false;
    m_opener.openWindow(*request);
    return true;
}
