#pragma once

#include <QString>

class QWidget;

/** Where a window was when it closed, kept in the profile under a key of its own. */
namespace WindowPlacement {

/** Puts the window where it was last closed; with nothing stored it keeps the desktop's default. */
void restore(QWidget* window, const QString& key);
void save(const QWidget* window, const QString& key);
/** Shows a window that is already open above the others, restored when it was minimised. */
void bringToFront(QWidget* window);

} // namespace WindowPlacement
