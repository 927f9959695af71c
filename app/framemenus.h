#pragma once

#include "platform/widgets/commandmenu.h"

#include <vector>

/** The main window's two context menus; their command ids are in resources/commands.h. */
namespace FrameMenus {

/** Shown over a node: its performances, summaries and graphs. */
std::vector<CommandMenuItem> itemMenu();
/** Shown over empty space: files, settings, creating, routes and help. */
std::vector<CommandMenuItem> backgroundMenu();

} // namespace FrameMenus
