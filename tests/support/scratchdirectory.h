#pragma once

// What every test shares: a private directory for every file the code under test touches.

#include "platform/programpaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

/**
 * A temporary directory holding the profile (base path "korvalo", so the profile is korvalo.ini)
 * and "tmp", which TMP names, so the untitled log is tmp/lUntitld. With Start::InStartDirectory it
 * also holds the start-up directory "start", which becomes the current directory, as when the
 * program is started from there. The current directory and TMP are put back when it goes.
 */
class ScratchDirectory final {
public:
    enum class Start { Unchanged, InStartDirectory };

    explicit ScratchDirectory(Start start = Start::Unchanged)
        : m_startDirectory(QDir::currentPath()), m_hadTmp(qEnvironmentVariableIsSet("TMP")), m_tmp(qgetenv("TMP"))
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("tmp"));
        qputenv("TMP", tmpDirectory().toLocal8Bit());
        ProgramPaths::setBasePath(path(QStringLiteral("korvalo")));
        if (start == Start::InStartDirectory) {
            QDir(m_dir.path()).mkdir(QStringLiteral("start"));
            QDir::setCurrent(startDirectory());
        }
    }

    ~ScratchDirectory()
    {
        QDir::setCurrent(m_startDirectory);
        if (m_hadTmp)
            qputenv("TMP", m_tmp);
        else
            qunsetenv("TMP");
    }

    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QString tmpDirectory() const { return path(QStringLiteral("tmp")); }
    QString untitledPath() const { return path(QStringLiteral("tmp/lUntitld")); }
    QString profilePath() const { return path(QStringLiteral("korvalo.ini")); }
    QString startDirectory() const { return path(QStringLiteral("start")); }

    /** Makes directory `name` (and its parents) and returns its path. */
    QString makeDirectory(const QString& name) const
    {
        QDir().mkpath(path(name));
        return path(name);
    }

    /** Writes `bytes` as file `name`, replacing it, and returns its path. */
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    }

    /** Copies a fixture in, making its directory, as a plain, writable file without its lock or type. */
    QString copyFixture(const QString& fixture, const QString& name) const
    {
        const QString target = path(name);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        QFile::copy(fixture, target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    static QByteArray readFile(const QString& filePath)
    {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

private:
    QTemporaryDir m_dir;
    QString m_startDirectory;
    bool m_hadTmp;
    QByteArray m_tmp;
};
