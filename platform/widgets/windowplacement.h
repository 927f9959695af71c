#pragma once

#include <QString>

class QWidget;

/** Where a window was when it closed, kept in the profile under a key of its own. */
namespace WindowPlacement {

/**
 * Puts the window where it was last closed. With nothing stored the desktop places it, and it is
 * made to fit wholly on the screen the user works on.
 */
void restore(QWidget* window, const QString& key);
/** Shrinks the window to fit the screen and, when the program placed it, moves it onto it. */
void fitOnScreen(QWidget* window);
void save(const QWidget* window, const QString& key);
/** Shows a window that is already open above the others, restored when it was minimised. */
void bringToFront(QWidget* window);

} // namespace WindowPlacement
