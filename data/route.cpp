#include "data/route.h"

#include "platform/text.h"

namespace {

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t';
}

/** The bytes without the blanks around them, as Text::trim does for the decoded text. */
QByteArray trimmedBytes(const QByteArray& bytes)
{
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && isBlankByte(bytes.at(first)))
        ++first;
    while (last > first && isBlankByte(bytes.at(last - 1)))
        --last;
    return bytes.mid(first, last - first);
}

} // namespace

std::optional<QByteArray> Route::storedName(const QString& text)
{
    RouteRecord record;
    record.setNameText(text);
    // A name cut to fit the field is not the name asked for.
    if (record.nameText() != text)
        return std::nullopt;
    return trimmedBytes(record.nameBytes());
}

Route Route::fromRecord(const RouteRecord& record, quint16 number)
{
    Route route;
    route.name = Text::trim(record.nameText());
    route.nameBytes = trimmedBytes(record.nameBytes());
    route.distance = record.distance;
    // A rating byte of zero (nothing typed) shows as an empty text rather than a NUL character.
    route.rating = record.rating == 0 ? QString() : Text::fromWindows1252(&record.rating, 1);
    route.description = Text::trim(record.descriptionText());
    route.number = number;
    route.paceUnits = record.paceUnits;
    route.record = record;
    return route;
}
