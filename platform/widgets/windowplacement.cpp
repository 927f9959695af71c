#include "platform/widgets/windowplacement.h"

#include "platform/profile.h"

#include <QWidget>

namespace WindowPlacement {

void restore(QWidget* window, const QString& key)
{
    const QByteArray placement = Profile::programProfile(QString()).readPlacement(key);
    if (!placement.isEmpty())
        window->restoreGeometry(placement);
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
