#include "data/logstore.h"
#include "platform/cerror.h"
#include "platform/programpaths.h"
#include "platform/startup.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    ProgramPaths::setBasePath(ProgramPaths::basePathFrom(QCoreApplication::applicationFilePath(), QDir::currentPath()));
    try {
        LogStore log;
        const auto file = Startup::fileArgument(QCoreApplication::arguments());
        if (file) {
            log.loadNamed(*file);
        } else {
            log.loadRoutes();
            log.loadUntitled();
        }
        QMainWindow window;
        window.show();
        return application.exec();
    } catch (const CError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Korvalo"), error.text());
        return 1;
    }
}
