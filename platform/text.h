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
 * whichever comes first, so a field filled to its full width has no terminator. The bytes are
 * UTF-8 when they are valid UTF-8; otherwise they were written by an older 8-bit program and
 * are read as Windows-1252.
 */
QString fromField(const char* field, int width);

/** Whether `size` bytes are valid UTF-8: no stray, overlong, surrogate or out-of-range sequence. */
bool isUtf8(const char* bytes, qsizetype size);

/** `size` bytes of Windows-1252; the five bytes it leaves undefined read as their C1 controls. */
QString fromWindows1252(const char* bytes, qsizetype size);

/**
 * Stores `text` in the field as toField does, unless the field already reads as `text`: then its
 * bytes stay as they are, so a text the user did not change is written back byte for byte, in
 * whatever encoding it was written.
 */
void storeField(const QString& text, char* field, int width);

/**
 * Writes `text` into a field of `width` bytes as UTF-8, cut at a character boundary so that it
 * fits, padded with zero bytes. A text of full width has no terminator.
 */
void toField(const QString& text, char* field, int width);

/** The bytes of `text` as stored, cut to at most `width` bytes at a character boundary. */
QByteArray fitted(const QString& text, int width);

} // namespace Text
