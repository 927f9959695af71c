#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QWidget;
struct QMetaObject;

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

/** How far each window of a cascade stands to the right of and below the one before it. */
inline constexpr int kCascadeStep = 24;

/**
 * Moves `window`, before it is first shown, off the open windows of `kind` (its class or a base
 * of it) that stand at its place: a step down and to the right (or up and to the left) for each,
 * wholly on the screen. A
 * window the desktop would place goes a step from one of them; with none open it stays as it is,
 * so a place restored from the profile is kept whenever nothing covers it.
 */
void cascade(QWidget* window, const QMetaObject& kind);

/**
 * The top left of a frame of `size` that starts at `start` and steps down and to the right past
 * every place in `taken` (up and to the left when there is no room below), going back to the top
 * of `available` when a step would leave it.
 */
QPoint cascadePlace(QPoint start, QSize size, const std::vector<QPoint>& taken, const QRect& available);

/**
 * Moves `companion`, a window shown beside `main`, to `preferred` where it covers nothing of
 * `main`; otherwise wholly above, to the right of or to the left of `main`, on the screen.
 */
void placeBeside(QWidget* companion, const QWidget* main, QPoint preferred);

/**
 * The top left of a frame of `size` beside the frame `main`: `preferred` (kept on `available`) when
 * the two do not overlap, else the first of above, right and left that overlaps nothing; when
 * every one overlaps, the one that overlaps least.
 */
QPoint companionPlace(const QRect& main, QSize size, QPoint preferred, const QRect& available);

} // namespace WindowPlacement
