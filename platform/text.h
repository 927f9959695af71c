#pragma once

#include <QByteArray>
#include <QString>

namespace Text {

/** Removes the blanks around a text; a text of blanks only becomes empty. */
QString trim(const QString& text);

/** The English name of month 1 to 12; an empty text for any other number. */
QString monthName(int month);

/**
 * A text field of a record: the bytes up to the first zero byte or the end of the field,
 * whichever comes first, so a field filled to its full width has no terminator.
 */
QString fromField(const char* field, int width);

/**
 * Writes `text` into a field of `width` bytes as UTF-8, cut at a character boundary so that it
 * fits, padded with zero bytes. A text of full width has no terminator.
 */
void toField(const QString& text, char* field, int width);

/** The bytes of `text` as stored, cut to at most `width` bytes at a character boundary. */
QByteArray fitted(const QString& text, int width);

} // namespace Text
