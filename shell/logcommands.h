#pragma once

#include "data/datekey.h"
#include "platform/widgets/commandmenu.h"

#include <vector>

class LogStore;
class QMenu;
class QWidget;

/**
 * The commands that work on the open log itself, shared by the main window and the performances
 * window: Undo and Redo (also Ctrl+Z and Ctrl+Shift+Z), Export CSV and Import CSV.
 */
namespace LogCommands {

/** "~Undo", "~Redo", a separator, "~Export CSV...", "~Import CSV...". */
std::vector<CommandMenuItem> menuItems();

/**
 * Gives `window` the Ctrl+Z and Ctrl+Shift+Z shortcuts and keeps the Undo and Redo items of
 * `menu` enabled and hinted ("Undo delete of 12 Mar 2026 on Hill loop") as the history stands.
 */
void attach(QWidget* window, QMenu* menu, LogStore& log);

/**
 * Runs `command` if it is one of these, for a window about `key` (Export CSV writes the live
 * performances of that node); false for any other command.
 */
bool run(int command, QWidget* window, LogStore& log, const DateKey& key);

} // namespace LogCommands
