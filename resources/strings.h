#pragma once

#include <QString>

/** The program's string table: its own texts by id, and menu hints by command id. */
namespace Strings {

enum Id : int {
    ProgramName = 0,
    RouteMustBeEntered = 3,
    DateHeading = 4,
    TimeHeading = 5,
    DistanceHeading = 6,
    PaceHeading = 7,
    RouteDescriptionHeading = 8,
    MonthHeading = 9,
    CountHeading = 11,
    AllYears = 15,
    LoadingPerformances = 16,
    Performances = 18,
    Summary = 19,
    Whoa = 23,
    UntitledNotSaved = 24,
    CouldNotSave = 25,
    CouldNotOpen = 26,
    Untitled = 33,
    For = 35,
    YearHeading = 36,
    AverageDistanceHeading = 37,
    Version = 38,
    ClickRightMouseButton = 43,
};

/** The text of string `id`; an empty text for an id the table does not hold. */
QString text(int id);

/** The hint shown in the information line while menu item `commandId` is highlighted. */
QString hint(int commandId);

} // namespace Strings
