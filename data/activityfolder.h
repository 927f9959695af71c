#pragma once

#include <QString>
#include <QStringList>

/** The files an import of activities reads, from the paths the user chose. */
namespace ActivityFolder {

/**
 * Every path that is not a folder, as it is, and for each folder the .gpx, .tcx and .fit files
 * (any case) found in it and every folder below it, in the order of their paths; links to
 * folders are not followed, so a link that points up the tree cannot make the search endless.
 * A file met twice is listed once.
 */
QStringList files(const QStringList& paths);

} // namespace ActivityFolder
