#include "data/route.h"

#include "platform/text.h"

Route Route::fromRecord(const RouteRecord& record, quint16 number)
{
    Route route;
    route.name = Text::trim(record.nameText());
    route.distance = record.distance;
    // A rating byte of zero (nothing typed) shows as an empty text rather than a NUL character.
    route.rating = record.rating == 0 ? QString() : Text::fromWindows1252(&record.rating, 1);
    route.description = Text::trim(record.descriptionText());
    route.number = number;
    route.paceUnits = record.paceUnits;
    route.record = record;
    return route;
}
