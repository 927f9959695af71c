#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/**
 * Makes the program the desktop's handler of performances files, once its desktop entry is
 * installed. Nothing here waits for another program, so start-up never blocks on it.
 */
class DesktopRegistration final {
public:
    /** Starts a program without waiting for it; false when it could not be started. */
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    static const QString kDesktopEntry;

    /** The installed desktop entry of the program, found in the desktop's data directories; empty when none. */
    static QString installedEntry();
    /** The desktop entry that the user's mimeapps.list files name first for `mimeType`; empty when none. */
    static QString defaultHandler(const QString& mimeType);

    /**
     * When the desktop entry is installed and is not yet the handler of performances files, asks
     * xdg-mime to make it so, or, without xdg-mime, writes the user's mimeapps.list. Returns
     * whether it changed anything; every failure is silent.
     */
    static bool registerAsHandler(const Launcher& launch = startDetached);

    /** Sets the default handler of `mimeType` in the mimeapps.list at `path`, keeping its other lines. */
    static bool writeDefaultHandler(const QString& path, const QString& mimeType, const QString& entry);

private:
    static bool startDetached(const QString& program, const QStringList& arguments);
    static QStringList mimeAppsLists();
};
