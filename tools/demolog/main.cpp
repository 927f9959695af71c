// Writes the sample log of `make demo`: korvalo-demolog <directory> writes <directory>/routes.dat
// and <directory>/training.log, two years of workouts up to today.

#include "platform/cerror.h"
#include "tools/demolog/demolog.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// Makes the directory if needed, builds the log up to today and writes it there, returning 2 for
// wrong usage and 1 when the directory or the files cannot be made.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The list starts with the program's own name, so 2 means exactly one argument.
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: korvalo-demolog <directory>\n");
        return 2;
    }
    const QString directory = arguments.at(1);
    // mkpath also makes missing parents and succeeds when the directory is already there.
    if (!QDir().mkpath(directory)) {
        std::fprintf(stderr, "korvalo-demolog: could not make %s\n", qPrintable(directory));
        return 1;
    }
    try {
        const DemoLog demo(QDate::currentDate());
        demo.writeTo(directory, QStringLiteral("training.log"));
        std::printf("%s: %zu workouts over %zu routes\n", qPrintable(QDir(directory).filePath(QStringLiteral("training.log"))),
                    demo.performances().size(), demo.routes().size());
    } catch (const CError& error) {
        std::fprintf(stderr, "korvalo-demolog: %s\n", qPrintable(error.text()));
        return 1;
    }
    return 0;
}
