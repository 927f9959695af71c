#pragma once

#include "data/datekey.h"

#include <QtGlobal>

#include <optional>

class LogStore;
class QWidget;
class WindowOpener;

/**
 * What the windows of the log do alike with a command of their menus: run it on the log itself
 * (undo, redo, CSV), or else open the window it asks for. Whatever is left is the window's own.
 */
class CommandDispatch final {
public:
    /** Commands given in `window`, which is about `key`; without `log` it gives none on the log. */
    CommandDispatch(QWidget* window, WindowOpener& opener, const DateKey& key, LogStore* log = nullptr);

    /**
     * Runs `command`, given on a row of route `rowRoute` or on no row, if it works on the log or
     * opens a window; false when it does neither and the window is to run it.
     */
    bool run(int command, std::optional<quint16> rowRoute = std::nullopt) const;

private:
    QWidget* m_window;
    WindowOpener& m_opener;
    const DateKey m_key;
    LogStore* m_log;
};
