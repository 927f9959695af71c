#include "platform/widgets/windowplacement.h"

#include "platform/profile.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace WindowPlacement {

namespace {

/** Room for the title bar and borders the window manager adds around a window not yet shown. */
constexpr QMargins kFrameAllowance(8, 32, 8, 8);

/** The screen the user works on: that of the active window, else the window's own. */
QScreen* workingScreen(const QWidget* window)
{
    if (const QWidget* active = QApplication::activeWindow(); active && active != window && active->screen())
        return active->screen();
    return window->screen();
}

} // namespace

void fitOnScreen(QWidget* window)
{
    QScreen* screen = workingScreen(window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry().marginsRemoved(kFrameAllowance);
    if (available.isEmpty())
        return;
    const QSize size = window->size().boundedTo(available.size()).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    QRect placed(window->pos(), size);
    // A window the desktop places is left to it, unless it would open on another screen.
    const bool placedByProgram = window->testAttribute(Qt::WA_Moved);
    if (!placedByProgram && screen == window->screen())
        return;
    if (!placedByProgram || !available.intersects(placed))
        placed.moveCenter(available.center());
    placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - size.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - size.height() + 1)));
    window->move(placed.topLeft());
}

void restore(QWidget* window, const QString& key)
{
    const QByteArray placement = Profile::programProfile(QString()).readPlacement(key);
    if (placement.isEmpty() || !window->restoreGeometry(placement))
        fitOnScreen(window);
}

void save(const QWidget* window, const QString& key)
{
    Profile::programProfile(QString()).writePlacement(key, window->saveGeometry());
}

void bringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace WindowPlacement
