#include "app/desktopregistration.h"
#include "app/helpviewer.h"
#include "app/korvaloframe.h"
#include "platform/cerror.h"
#include "platform/programpaths.h"
#include "platform/startup.h"
#include "resources/strings.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <exception>

namespace {

void showFatalError(const QString& title, const QString& text)
{
    // The text may name a path the user typed: never let it be read as markup.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

int main(int argc, char* argv[])
{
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
