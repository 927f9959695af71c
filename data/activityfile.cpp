/*
 * Picks a reader by the path's ending and turns each failure it meets into a result with a reason.
 * The ending is tested first, then whether the path is a folder, then whether it opens; an opened
 * file goes on to its reader. GPX and TCX are read from the open file, FIT from bytes already in
 * memory. The path is filled in at the end, for refusals too.
 */
#include "data/activityfile.h"

#include "data/fitreader.h"
#include "data/gpxreader.h"
#include "data/tcxreader.h"

#include <QFile>
#include <QFileInfo>

namespace {

/** A FIT file is read whole; a watch's are a few megabytes at the most. */
constexpr qint64 kLargestFitFile = 64 * 1024 * 1024;

ActivityFileResult readOpened(QFile& file, const QString& suffix)
{
    if (suffix == u"gpx")
        return GpxReader::read(file);
    if (suffix == u"tcx")
        return TcxReader::read(file);
    // What is neither GPX nor TCX is FIT here, since read() lets no other ending through. The size
    // is tested before readAll() so that an oversized file is never taken into memory.
    if (file.size() > kLargestFitFile)
        return ActivityFileResult::refused(QStringLiteral("too large for a FIT file"));
    const QByteArray bytes = file.readAll();
    // readAll() has no way to report an error itself; without this test the bytes read before a
    // failure would be parsed as if they were the whole file.
    if (file.error() != QFileDevice::NoError)
        return ActivityFileResult::refused(QStringLiteral("could not be read: %1").arg(file.errorString()));
    return FitReader::read(bytes);
}

} // namespace

namespace ActivityFile {

QStringList suffixes()
{
    return {QStringLiteral("gpx"), QStringLiteral("tcx"), QStringLiteral("fit")};
}

bool hasActivitySuffix(const QString& path)
{
    return suffixes().contains(QFileInfo(path).suffix().toLower());
}

ActivityFileResult read(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    ActivityFileResult result;
    QFile file(path);
    if (!suffixes().contains(suffix))
        result = ActivityFileResult::refused(QStringLiteral("not an activity file (GPX, TCX or FIT)"));
    else if (QFileInfo(path).isDir())
        result = ActivityFileResult::refused(QStringLiteral("a folder, not a file"));
    else if (!file.open(QIODevice::ReadOnly))
        result = ActivityFileResult::refused(QStringLiteral("could not be opened: %1").arg(file.errorString()));
    else
        result = readOpened(file, suffix);
    result.path = path;
    for (Activity& activity : result.activities)
        activity.path = path;
    return result;
}

} // namespace ActivityFile
