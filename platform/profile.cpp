/*
 * Reads and writes settings in an INI file through QSettings. Each write is synced at once, and
 * its result tells whether the settings reached the file without an error.
 */
#include "platform/profile.h"

#include "platform/programpaths.h"

Profile::Profile(const QString& path, const QString& application)
    : m_settings(path, QSettings::IniFormat), m_application(application)
{
}

Profile Profile::programProfile(const QString& application)
{
    return Profile(ProgramPaths::profilePath(), application);
}

QString Profile::fullKey(const QString& key) const
{
    // Application "List" and key "Width" give "List/Width"; without an application the key stands
    // alone.
    return m_application.isEmpty() ? key : m_application + QLatin1Char('/') + key;
}

int Profile::readInt(const QString& key, int defaultValue) const
{
    bool ok = false;
    const int value = m_settings.value(fullKey(key)).toInt(&ok);
    // A missing key and a text that is no number both fail the conversion and give the default.
    return ok ? value : defaultValue;
}

QString Profile::readString(const QString& key, const QString& defaultValue) const
{
    const QVariant value = m_settings.value(fullKey(key));
    return value.isValid() ? value.toString() : defaultValue;
}

bool Profile::writeInt(const QString& key, int value)
{
    m_settings.setValue(fullKey(key), value);
    return flush();
}

bool Profile::writeString(const QString& key, const QString& value)
{
    m_settings.setValue(fullKey(key), value);
    return flush();
}

QByteArray Profile::readPlacement(const QString& key) const
{
    // The key is used without the application, so profiles of different applications on one file
    // share their placements.
    return m_settings.value(key).toByteArray();
}

bool Profile::writePlacement(const QString& key, const QByteArray& placement)
{
    m_settings.setValue(key, placement);
    return flush();
}

bool Profile::flush()
{
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
