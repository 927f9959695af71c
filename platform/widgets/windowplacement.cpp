#include "platform/widgets/windowplacement.h"

#include "platform/profile.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <optional>

namespace WindowPlacement {

namespace {

/** Room for the title bar and borders the window manager adds around a window not yet shown. */
constexpr QMargins kFrameAllowance(8, 32, 8, 8);

/** Room between a window and its companion. */
constexpr int kCompanionGap = 4;
/** Steps a cascade takes at the most before it settles where it stands. */
constexpr int kMostCascadeSteps = 200;

/** The screen the user works on: that of the active window, else the window's own. */
QScreen* workingScreen(const QWidget* window)
{
    if (const QWidget* active = QApplication::activeWindow(); active && active != window && active->screen())
        return active->screen();
    return window->screen();
}

/** The frame of `window` as the window manager has drawn it; none while it has not. */
std::optional<QMargins> drawnFrame(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    if (!window->isVisible() || frame == inside)
        return std::nullopt;
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

/**
 * The frame the window manager draws around `window`; before it has drawn one, where it may draw
 * it, with borders as wide as those of another window it has drawn, else the room kept for them.
 */
QRect frameOf(const QWidget* window)
{
    if (drawnFrame(window))
        return window->frameGeometry();
    QMargins margins = kFrameAllowance;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (const std::optional<QMargins> drawn = drawnFrame(other)) {
            margins = *drawn;
            break;
        }
    }
    // Until the frame is drawn, the position given names the frame's corner or, for a window the
    // system has already made, the corner of its inside, with the title bar above it: room is
    // kept for either.
    const QRect asFrame(window->pos(), window->size().grownBy(margins));
    return asFrame.united(asFrame.translated(-margins.left(), -margins.top()));
}

/** `place` moved as little as keeps a frame of `size` within `available`, as far as it fits. */
QPoint keptOn(QPoint place, QSize size, const QRect& available)
{
    const int right = std::max(available.left(), available.right() - size.width() + 1);
    const int bottom = std::max(available.top(), available.bottom() - size.height() + 1);
    return QPoint(std::clamp(place.x(), available.left(), right), std::clamp(place.y(), available.top(), bottom));
}

qint64 overlapArea(const QRect& a, const QRect& b)
{
    const QRect shared = a.intersected(b);
    return shared.isEmpty() ? 0 : qint64{shared.width()} * shared.height();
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

QPoint cascadePlace(QPoint start, QSize size, const std::vector<QPoint>& taken, const QRect& available)
{
    const QSize room = size.boundedTo(available.size());
    const auto isTaken = [&taken](QPoint place) {
        return std::any_of(taken.begin(), taken.end(), [place](QPoint other) { return (other - place).manhattanLength() < kCascadeStep; });
    };
    const auto fits = [&available, room](QPoint place) { return available.contains(QRect(place, room)); };
    QPoint place = start;
    // Down and to the right; up and to the left from a window with no room below it.
    QPoint step(kCascadeStep, kCascadeStep);
    if (!fits(place + step) && fits(place - step))
        step = -step;
    int wraps = 0;
    for (int steps = 0; steps < kMostCascadeSteps && isTaken(place); ++steps) {
        place += step;
        if (!fits(place)) {
            // Back to the top, one step further right each time round, or to the left edge.
            ++wraps;
            step = QPoint(kCascadeStep, kCascadeStep);
            place = available.topLeft() + QPoint(wraps * kCascadeStep, 0);
            if (!fits(place))
                place = available.topLeft();
        }
    }
    return place;
}

void cascade(QWidget* window, const QMetaObject& kind)
{
    std::vector<QPoint> taken;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && other->metaObject()->inherits(&kind))
            taken.push_back(other->pos());
    }
    QScreen* screen = workingScreen(window);
    if (taken.empty() || !screen)
        return;
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QPoint start = window->testAttribute(Qt::WA_Moved) ? window->pos() : taken.front();
    window->move(cascadePlace(start, frameOf(window).size(), taken, screen->availableGeometry()));
}

QPoint companionPlace(const QRect& main, QSize size, QPoint preferred, const QRect& available)
{
    const QPoint candidates[] = {
        preferred,
        QPoint(preferred.x(), main.top() - size.height() - kCompanionGap),
        QPoint(main.right() + 1 + kCompanionGap, preferred.y()),
        QPoint(main.left() - size.width() - kCompanionGap, preferred.y()),
    };
    QPoint best = keptOn(preferred, size, available);
    qint64 leastOverlap = std::numeric_limits<qint64>::max();
    for (const QPoint candidate : candidates) {
        const QPoint place = keptOn(candidate, size, available);
        const qint64 overlap = overlapArea(QRect(place, size), main);
        if (overlap == 0)
            return place;
        if (overlap < leastOverlap) {
            leastOverlap = overlap;
            best = place;
        }
    }
    return best;
}

void placeBeside(QWidget* companion, const QWidget* main, QPoint preferred)
{
    QScreen* screen = main->screen();
    if (!screen)
        return;
    if (!companion->isVisible())
        companion->adjustSize();
    companion->move(companionPlace(frameOf(main), frameOf(companion).size(), preferred, screen->availableGeometry()));
}

} // namespace WindowPlacement
