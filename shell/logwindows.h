#pragma once

#include "shell/windowregistry.h"

#include <QList>
#include <QObject>
#include <QPointer>

class LogStore;
class QWidget;

/**
 * The one owner of the windows that show the open log. Those made to last until a load close
 * when another log is loaded; at the end every window still there is destroyed before the log
 * is. A window still filling its list closes once its loader has finished the block it reads.
 */
class LogWindows final : public QObject {
    Q_OBJECT

public:
    explicit LogWindows(LogStore& log, QObject* parent = nullptr);
    ~LogWindows() override;

    /** Takes `window` in; taking a window in again changes nothing. */
    void adopt(QWidget* window, WindowRegistry::Lifetime lifetime);
    /** The windows taken in that still exist. */
    QList<QWidget*> windows() const;
    /** Destroys every window taken in, each once, even where one owns another. */
    void deleteAll();

private:
    struct Held {
        QPointer<QWidget> window;
        WindowRegistry::Lifetime lifetime;
    };

    void closeForLoad();
    void forgetDestroyed();

    QList<Held> m_held;
};
