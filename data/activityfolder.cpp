/*
 * Turns the chosen paths into one list of files without repeats: folders are searched, other paths
 * pass through untested, and both go through the same check for files already listed.
 */
#include "data/activityfolder.h"

#include "data/activityfile.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

QStringList activityFilesBelow(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (ActivityFile::hasActivitySuffix(path))
            found.append(path);
    }
    // The iterator promises no order. Sorting makes the list repeatable, which matters because
    // earlier activities decide the new routes that later ones can join.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

namespace ActivityFolder {

QStringList files(const QStringList& paths)
{
    QStringList files;
    QSet<QString> seen;
    const auto add = [&files, &seen](const QString& path) {
        // The absolute path is only the key, so a relative and an absolute spelling count as one
        // file; the list keeps the spelling met first.
        const QString key = QFileInfo(path).absoluteFilePath();
        if (!seen.contains(key)) {
            seen.insert(key);
            files.append(path);
        }
    };
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            for (const QString& file : activityFilesBelow(path))
                add(file);
        } else {
            add(path);
        }
    }
    return files;
}

} // namespace ActivityFolder
