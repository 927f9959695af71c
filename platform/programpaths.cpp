#include "platform/programpaths.h"

#include <QDir>
#include <QMutex>

namespace {
QMutex basePathMutex;
QString currentBasePath = QStringLiteral("korvalo");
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
    QMutexLocker lock(&basePathMutex);
    currentBasePath = basePath;
}

QString ProgramPaths::basePath()
{
    QMutexLocker lock(&basePathMutex);
    return currentBasePath;
}

QString ProgramPaths::profilePath()
{
    return basePath() + QStringLiteral(".ini");
}

QString ProgramPaths::helpPath()
{
    return basePath() + QStringLiteral(".hlp");
}
