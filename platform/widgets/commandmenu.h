#pragma once

#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

/**
 * Context menus built from tables of {command id, text, submenu}. A "~" in a text marks the
 * mnemonic, a "\t" the shortcut shown beside it; the hint of an item is the string of its command
 * id and shows in the window's information line while the item is highlighted. Every action
 * carries its command id as data and as its help panel.
 */
struct CommandMenuItem {
    int id = 0; // 0: a separator
    QString text;
    std::vector<CommandMenuItem> submenu;
};

namespace CommandMenu {

using Handler = std::function<void(int commandId)>;

/** "~Open..." becomes "&Open...". */
QString toQtText(const QString& text);

/** A menu owned by `parent` whose items call `handler` with their command id. */
QMenu* build(QWidget* parent, const std::vector<CommandMenuItem>& items, const Handler& handler);

/**
 * The accelerators every frame window shares: Alt+P (2022), Alt+R (2021), Delete (2311) and
 * F3 (2600), each calling `handler` while the window is active.
 */
void addFrameAccelerators(QWidget* window, const Handler& handler);

/** The help panel property that F1 looks for on widgets and actions. */
inline constexpr char kHelpPanelProperty[] = "helpPanel";
void setHelpPanel(QWidget* widget, int panel);

} // namespace CommandMenu
