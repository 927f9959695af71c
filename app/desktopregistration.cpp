/*
 * Looks up and sets the default program for a file type through the desktop's mimeapps.list files.
 * registerAsHandler() first checks that the desktop entry is installed and not yet the default,
 * then tries xdg-mime, and edits the user's list itself only when that cannot be started. The
 * present default is found by defaultHandler(), which walks the lists in order of precedence and
 * stops at the first that has a line for the type.
 */
#include "app/desktopregistration.h"

#include "platform/filetype.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

const QString kDefaultGroup = QStringLiteral("[Default Applications]");
const QString kMimeAppsList = QStringLiteral("mimeapps.list");

bool isGroupLine(const QString& line)
{
    return line.startsWith(QLatin1Char('['));
}

/** The first entry of `mimeType` in the default group of the mimeapps.list at `path`, or none. */
std::optional<QString> defaultIn(const QString& path, const QString& mimeType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    bool inDefaults = false;
    const QString prefix = mimeType + QLatin1Char('=');
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Each group line switches the flag, so the same type under another group is not taken for
        // a default. A line "type=a.desktop;b.desktop;" gives "a.desktop"; one with nothing after
        // the "=" gives an empty string, which still counts as found and ends the search in
        // defaultHandler().
        if (isGroupLine(line))
            inDefaults = line == kDefaultGroup;
        else if (inDefaults && line.startsWith(prefix))
            return line.mid(prefix.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0).trimmed();
    }
    return std::nullopt;
}

} // namespace

const QString DesktopRegistration::kDesktopEntry = QStringLiteral("korvalo.desktop");

QString DesktopRegistration::installedEntry()
{
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, kDesktopEntry);
}

QStringList DesktopRegistration::mimeAppsLists()
{
    // In the order in which the desktop reads them: desktop-specific lists before the plain one,
    // configuration before data.
    QStringList desktops;
    // "One:Two" gives "one-mimeapps.list" and "two-mimeapps.list", ahead of the plain name. With
    // two configuration directories that makes six lists, before those of the data directories.
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << desktop.toLower() + QLatin1Char('-') + kMimeAppsList;
    desktops << kMimeAppsList;
    QStringList lists;
    for (const QString& directory : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        for (const QString& name : desktops)
            lists << QDir(directory).filePath(name);
    }
    for (const QString& directory : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        lists << QDir(directory).filePath(kMimeAppsList);
    return lists;
}

QString DesktopRegistration::defaultHandler(const QString& mimeType)
{
    for (const QString& list : mimeAppsLists()) {
        if (const auto handler = defaultIn(list, mimeType))
            return *handler;
    }
    return {};
}

bool DesktopRegistration::registerAsHandler(const Launcher& launch)
{
    const QString mimeType = QString::fromLatin1(kPerformancesMimeType);
    // An entry that is not installed could not be started by the desktop, and a default already in
    // place needs no rewrite at the next start.
    if (installedEntry().isEmpty() || defaultHandler(mimeType) == kDesktopEntry)
        return false;
    // True means only that xdg-mime was started; how it ended is not known here.
    if (launch(QStringLiteral("xdg-mime"), {QStringLiteral("default"), kDesktopEntry, mimeType}))
        return true;
    const QString userList = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(kMimeAppsList);
    return writeDefaultHandler(userList, mimeType, kDesktopEntry);
}

bool DesktopRegistration::writeDefaultHandler(const QString& path, const QString& mimeType, const QString& entry)
{
    QStringList lines;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&existing);
        while (!in.atEnd())
            lines << in.readLine();
    }
    const QString setting = mimeType + QLatin1Char('=') + entry + QLatin1Char(';');
    const QString prefix = mimeType + QLatin1Char('=');
    // `group` is the line after the default group's heading, or -1 while it has not been found.
    // `insertAt` is where a new setting would go, or -1 when none is to be inserted.
    qsizetype group = -1;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (isGroupLine(line)) {
            if (group >= 0)
                break;
            if (line == kDefaultGroup)
                group = insertAt = i + 1;
        } else if (group >= 0) {
            if (line.startsWith(prefix)) {
                // The whole line is replaced, so other handlers named on it are dropped.
                lines[i] = setting;
                insertAt = -1;
                break;
            }
            if (!line.isEmpty())
                insertAt = i + 1;
        }
    }
    if (group < 0)
        lines << kDefaultGroup << setting;
    else if (insertAt >= 0)
        lines.insert(insertAt, setting);

    // QSaveFile does not create missing directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The text goes to a temporary file that replaces the old list only in commit(), so a failed
    // write leaves the old list as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const QString& line : lines)
        out << line << '\n';
    // The stream's buffer has to reach the file before the commit.
    out.flush();
    return file.commit();
}

bool DesktopRegistration::startDetached(const QString& program, const QStringList& arguments)
{
    // Checked first so that a missing program returns false, which sends registerAsHandler() to
    // its fallback.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}
