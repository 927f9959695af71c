// The entry of the benchmarks of windows: they need an application, offscreen unless the
// caller chose a platform, and the widgets they kept go before it does.

#include "benchfloor.h"
#include "keptwidgets.h"

#include <QApplication>

std::vector<std::unique_ptr<QWidget>>& keptWidgets()
{
    static std::vector<std::unique_ptr<QWidget>> widgets;
    return widgets;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int status = BenchFloor::run(argc, argv);
    keptWidgets().clear();
    return status;
}
