#pragma once

// Texts as other programs leave them in a record's text field, with line ends, separators,
// no-break spaces and Windows-1252 bytes that a form's field shows in its own way. A form saved
// with the text left alone writes back the bytes it read; a text the user changed is stored as
// the program stores what is typed, as UTF-8.

#include <QByteArray>
#include <QString>
#include <QtTest>

namespace StoredTexts {

/**
 * The columns "stored" (the field's bytes before the form opens), "typed" (what the user types
 * at the end of the text; empty: the text is left alone) and "expected" (the field's bytes after
 * the save, without the zero bytes that fill the field), and a row for each text. Every text
 * fits a route name's 15 bytes.
 */
inline void addTable()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("expected");

    const auto untouched = [](const char* name, const QByteArray& bytes) { QTest::newRow(name) << bytes << QString() << bytes; };
    untouched("no-break space", "Easy\xc2\xa0run");
    untouched("CRLF", "Easy\r\nrun");
    untouched("lone CR", "Easy\rrun");
    untouched("LF", "Easy\nrun");
    untouched("line separator", "Easy\xe2\x80\xa8run");
    untouched("paragraph separator", "Easy\xe2\x80\xa9run");
    untouched("tab", "Easy\trun");
    untouched("blanks around", "  Easy run  ");
    untouched("Windows-1252", "Caf\xe9 au lait");
    untouched("Windows-1252 with a no-break space", "Caf\xe9\xa0""au lait");
    QTest::newRow("changed: Windows-1252 becomes UTF-8") << QByteArray("Caf\xe9") << QStringLiteral("!") << QByteArray("Caf\xc3\xa9!");
}

/** `text` in a field of `width` bytes: its bytes, then zero bytes to the end of the field. */
inline QByteArray field(const QByteArray& text, int width)
{
    return text + QByteArray(width - text.size(), '\0');
}

} // namespace StoredTexts
