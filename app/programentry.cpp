#include "app/programentry.h"

#include "app/desktopregistration.h"
#include "app/helpviewer.h"
#include "app/korvaloframe.h"
#include "data/activityimportcommand.h"
#include "data/damagedrecords.h"
#include "data/foreignfileerror.h"
#include "data/logexport.h"
#include "platform/cerror.h"
#include "platform/programpaths.h"
#include "platform/startup.h"
#include "resources/strings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>

#include <cstdint>
#include <cstdio>
#include <exception>

namespace ProgramEntry {

namespace {

const char* const kUsage = "usage: korvalo [LOG]\n"
                           "       korvalo --export-csv LOG [FILE]\n"
                           "       korvalo --import-activities LOG PATH...\n"
                           "       korvalo --help | --version\n";

const char* const kHelp = "Korvalo, a training log of workouts over fixed routes.\n\n"
                          "  korvalo                         start in the untitled log, a scratch log\n"
                          "  korvalo LOG                     open the log LOG, created when it does not exist\n"
                          "  korvalo --export-csv LOG [FILE] write LOG as comma-separated values to FILE,\n"
                          "                                  or to standard output; LOG is only read\n"
                          "  korvalo --import-activities LOG PATH...\n"
                          "                                  add the GPX, TCX and FIT activities of the\n"
                          "                                  files and folders PATH to LOG\n"
                          "  korvalo --help                  show this text\n"
                          "  korvalo --version               show the version\n";

void showFatalError(const QString& title, const QString& text)
{
    // The text may name a path the user typed: never let it be read as markup.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void printError(const QString& text)
{
    std::fprintf(stderr, "korvalo: %s\n", qPrintable(text));
}

/** The command a command line asks for before any window is made. */
enum class Command { Window, Help, Version, ExportCsv, ImportActivities };

/** What a command line asks for: a command that needs no display is known from argv alone. */
Command commandOf(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--help" || argument == "-h")
            return Command::Help;
        if (argument == "--version" || argument == "-v")
            return Command::Version;
        if (i == 1 && argument == "--export-csv")
            return Command::ExportCsv;
        if (i == 1 && argument == "--import-activities")
            return Command::ImportActivities;
    }
    return Command::Window;
}

void resolveBasePath()
{
    // Resolved once, so that the profile and the help stay put when a load changes the current directory.
    ProgramPaths::setBasePath(ProgramPaths::basePathFrom(QCoreApplication::applicationFilePath(), QDir::currentPath()));
}

/**
 * `korvalo --export-csv LOG [FILE]`: the whole log as comma-separated values, to FILE or to
 * standard output, without a window. The log is only read. Returns the exit status: 0 when the
 * CSV was written whole, damaged records left out being told on standard error.
 */
int exportCsv(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3 || arguments.size() > 4) {
        std::fputs("usage: korvalo --export-csv LOG [FILE]\n", stderr);
        return 2;
    }
    resolveBasePath();
    try {
        const std::uint32_t damaged =
            LogExport::exportLog(arguments.at(2), arguments.size() == 4 ? arguments.at(3) : QString(), readDistanceUnit());
        if (damaged > 0)
            printError(damagedRecordsText(damaged));
        return 0;
    } catch (const ForeignFileError& error) {
        printError(error.text());
    } catch (const CError& error) {
        printError(error.text());
    }
    return 1;
}

/**
 * The options left once the toolkit has taken its own (-platform, -style, ...): none is ours, so
 * one is refused by name. Returns the exit status, or -1 when the window may open.
 */
int refuseUnknownOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("LOG"), QStringLiteral("the log to open"), QStringLiteral("[LOG]"));
    if (parser.parse(arguments))
        return -1;
    printError(parser.errorText());
    std::fputs(kUsage, stderr);
    return 2;
}

int runWindow(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (const int refused = refuseUnknownOptions(QCoreApplication::arguments()); refused >= 0)
        return refused;
    if (!Startup::isToolkitAccepted(QString::fromLatin1(qVersion()), QT_VERSION_MAJOR)) {
        showFatalError(QStringLiteral("ERROR"), QStringLiteral("Common library has been changed"));
        return 1;
    }
    DesktopRegistration::registerAsHandler();
    resolveBasePath();
    try {
        KorvaloFrame frame(Startup::fileArgument(QCoreApplication::arguments()));
        HelpViewer help(ProgramPaths::helpPath(), &frame);
        return application.exec();
    } catch (const CError& error) {
        showFatalError(Strings::text(Strings::ProgramName), error.text());
    } catch (const std::exception& error) {
        showFatalError(Strings::text(Strings::ProgramName), QString::fromLocal8Bit(error.what()));
    }
    return 1;
}

} // namespace

int run(int argc, char* argv[])
{
    switch (commandOf(argc, argv)) {
    case Command::Help:
        std::fputs(kHelp, stdout);
        return 0;
    case Command::Version:
        std::printf("korvalo %s\n", KORVALO_VERSION);
        return 0;
    case Command::ExportCsv:
        return exportCsv(argc, argv);
    case Command::ImportActivities:
        return ActivityImportCommand::main(argc, argv);
    case Command::Window:
        break;
    }
    return runWindow(argc, argv);
}

} // namespace ProgramEntry
