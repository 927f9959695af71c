#pragma once

#include <QIcon>

namespace ProgramIcon {

/** The program's icon, drawn at the sizes that title bars, task lists and docks ask for. */
QIcon icon();

} // namespace ProgramIcon
