#include "platform/programpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {

const QString kProgramName = QStringLiteral("korvalo");

struct Paths {
    QString base;
    QString profile;
    QString help;
};

QMutex pathsMutex;
Paths currentPaths{.base = kProgramName, .profile = kProgramName + QStringLiteral(".ini"), .help = kProgramName + QStringLiteral(".hlp")};

QString programFolder(const QString& basePath)
{
    return QFileInfo(basePath).absolutePath();
}

/** The folder where an installed program keeps its data: <prefix>/share/korvalo beside <prefix>/bin. */
QString installedDataFolder(const QString& basePath)
{
    return QDir::cleanPath(programFolder(basePath) + QStringLiteral("/../share/") + kProgramName);
}

/** A folder of the program's own, which it may write and which is not an installed prefix's. */
bool keepsProfileBeside(const QString& basePath)
{
    return !ProgramPaths::isInstalled(basePath) && QFileInfo(programFolder(basePath)).isWritable();
}

} // namespace

QString ProgramPaths::basePathFrom(const QString& argv0, const QString& startDirectory)
{
    const QString absolute = QDir::cleanPath(QDir(startDirectory).absoluteFilePath(argv0));
    // Only the last '.' of the whole path counts, even one inside a directory name.
    const qsizetype dot = absolute.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? absolute : absolute.left(dot);
}

void ProgramPaths::setBasePath(const QString& basePath)
{
    // Settled here, not at each use: the profile is read from where it is written, whatever
    // happens to the program's folder while it runs, and every list row reads it.
    Paths paths{.base = basePath, .profile = profilePathFor(basePath, keepsProfileBeside(basePath)), .help = helpPathFor(basePath)};
    QMutexLocker lock(&pathsMutex);
    currentPaths = std::move(paths);
}

QString ProgramPaths::basePath()
{
    QMutexLocker lock(&pathsMutex);
    return currentPaths.base;
}

QString ProgramPaths::profilePath()
{
    QMutexLocker lock(&pathsMutex);
    return currentPaths.profile;
}

QString ProgramPaths::helpPath()
{
    QMutexLocker lock(&pathsMutex);
    return currentPaths.help;
}

bool ProgramPaths::isInstalled(const QString& basePath)
{
    return QFileInfo(installedDataFolder(basePath)).isDir();
}

QString ProgramPaths::profilePathFor(const QString& basePath, bool besideTheProgram)
{
    return besideTheProgram ? basePath + QStringLiteral(".ini") : userProfilePath();
}

QString ProgramPaths::userProfilePath()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(configHome + QLatin1Char('/') + kProgramName + QLatin1Char('/') + kProgramName + QStringLiteral(".ini"));
}

QString ProgramPaths::helpPathFor(const QString& basePath)
{
    if (isInstalled(basePath))
        return installedDataFolder(basePath) + QLatin1Char('/') + kProgramName + QStringLiteral(".hlp");
    return basePath + QStringLiteral(".hlp");
}
