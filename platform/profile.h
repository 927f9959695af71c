#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

/**
 * The program's profile file: integers and strings under an application and a key, and window
 * placements under a key of the unnamed application. A missing or unreadable file reads as the
 * defaults.
 */
class Profile final {
public:
    Profile(const QString& path, const QString& application);

    /** The profile beside the program (base path + ".ini"). */
    static Profile programProfile(const QString& application);

    int readInt(const QString& key, int defaultValue) const;
    QString readString(const QString& key, const QString& defaultValue) const;
    bool writeInt(const QString& key, int value);
    bool writeString(const QString& key, const QString& value);

    QByteArray readPlacement(const QString& key) const;
    bool writePlacement(const QString& key, const QByteArray& placement);

private:
    QString fullKey(const QString& key) const;
    bool flush();

    mutable QSettings m_settings;
    QString m_application;
};
