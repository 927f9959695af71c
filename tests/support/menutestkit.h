#pragma once

// Finding the items of the program's context menus, which carry their command ids as data.

#include <QAction>
#include <QMenu>

/** The item of `command` in `menu` or in any of its submenus; null when there is none. */
inline QAction* findAction(const QMenu& menu, int command)
{
    for (QAction* action : menu.actions()) {
        if (action->data().toInt() == command)
            return action;
        if (action->menu()) {
            if (QAction* found = findAction(*action->menu(), command))
                return found;
        }
    }
    return nullptr;
}

/** The same through a pointer, as the windows hand out their menus. */
inline QAction* findAction(const QMenu* menu, int command)
{
    return findAction(*menu, command);
}
