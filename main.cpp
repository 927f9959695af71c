#include "app/desktopregistration.h"
#include "app/helpviewer.h"
#include "app/korvaloframe.h"
#include "data/activityimportcommand.h"
#include "data/logcsv.h"
#include "platform/cerror.h"
#include "platform/programpaths.h"
#include "platform/startup.h"
#include "resources/strings.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

void showFatalError(const QString& title, const QString& text)
{
    // The text may name a path the user typed: never let it be read as markup.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

/**
 * `korvalo --export-csv LOG [FILE]`: the whole log as comma-separated values, to FILE or to
 * standard output, without a window. Returns the exit status.
 */
int exportCsv(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3 || arguments.size() > 4) {
        std::fputs("usage: korvalo --export-csv LOG [FILE]\n", stderr);
        return 2;
    }
    ProgramPaths::setBasePath(ProgramPaths::basePathFrom(QCoreApplication::applicationFilePath(), QDir::currentPath()));
    try {
        LogCsv::exportLog(arguments.at(2), arguments.size() == 4 ? arguments.at(3) : QString(), readDistanceUnit());
        return 0;
    } catch (const CError& error) {
        std::fprintf(stderr, "korvalo: %s\n", qPrintable(error.text()));
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--export-csv") == 0)
        return exportCsv(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--import-activities") == 0)
        return ActivityImportCommand::main(argc, argv);
    QApplication application(argc, argv);
    if (!Startup::isToolkitAccepted(QString::fromLatin1(qVersion()), QT_VERSION_MAJOR)) {
        showFatalError(QStringLiteral("ERROR"), QStringLiteral("Common library has been changed"));
        return 1;
    }
    DesktopRegistration::registerAsHandler();
    // Resolved once, so that the profile and the help stay put when a load changes the current directory.
    ProgramPaths::setBasePath(ProgramPaths::basePathFrom(QCoreApplication::applicationFilePath(), QDir::currentPath()));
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
