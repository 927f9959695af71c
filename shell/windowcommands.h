#pragma once

#include "data/datekey.h"
#include "platform/widgets/commandmenu.h"
#include "shell/windowrequest.h"

#include <QtGlobal>

#include <optional>

class QWidget;

/**
 * The commands that open a window, and the submenus that several windows share, both read from the
 * window lines of the command table (resources/commands.h): a command asks for the same window
 * wherever it is given, and a shared submenu lists the same items in every window.
 */
namespace WindowCommands {

/**
 * The request of `command` given in a window about `key`, on a row of route `rowRoute` or none.
 * None when the command opens no window, or needs a row and was given without one.
 */
std::optional<WindowRequest> requestFor(int command, const DateKey& key, std::optional<quint16> rowRoute, QWidget* owner);

/** "~Create": a route, a performance. */
CommandMenuItem createMenu();
/** "~Summary": by date, by route. */
CommandMenuItem summaryMenu();
/** "~Graph": weight, heart rate. */
CommandMenuItem graphMenu();

} // namespace WindowCommands
