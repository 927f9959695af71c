#include "app/programicon.h"

namespace ProgramIcon {

QIcon icon()
{
    // Rendered from resources/icons/korvalo.svg; the toolkit draws PNG without any plug-in.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/korvalo/icons/korvalo-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace ProgramIcon
