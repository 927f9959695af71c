// The performance form, with its route form, and a stand-alone route form, on a generated log,
// shown on a real display for the accessibility bus to read. The forms stay up until standard
// input closes; the log and its files are removed then.

#include "app/korvaloframe.h"
#include "fakefilechooser.h"
#include "loggenerator.h"
#include "scratchdirectory.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvalo-accessible-forms"));
    const ScratchDirectory env(ScratchDirectory::Start::InStartDirectory);
    const QString log = LogGenerator{.records = 50, .routes = 3, .firstYear = 2024, .years = 1}.writeLog(env.root(), QStringLiteral("log.dat"));
    KorvaloFrame frame(log, std::make_unique<FakeFileChooser>());
    frame.show();
    // A new performance with no route chosen: the route box then shows nothing to be named by.
    frame.openWindow(WindowRequest{.kind = WindowRequest::Kind::PerformanceDialog, .owner = &frame});
    frame.openWindow(WindowRequest{.kind = WindowRequest::Kind::RouteDialog, .owner = &frame});

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&input] {
        char byte = 0;
        if (read(STDIN_FILENO, &byte, 1) <= 0) {
            input.setEnabled(false);
            QApplication::quit();
        }
    });
    std::puts("ready");
    std::fflush(stdout);
    return application.exec();
}
