/*
 * Matches a filter text against names and notes, ignoring case. The constructor prepares a
 * lower-case byte copy for ASCII texts, and matchesNotes uses it when the notes are ASCII too,
 * otherwise decoding them for Qt.
 */
#include "performances/filtertext.h"

#include "data/performance.h"

#include <cstring>

namespace {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAscii(const char* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

FilterText::FilterText(const QString& text) : m_text(text)
{
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii && !text.isEmpty()) {
        m_asciiLower = text.toLatin1();
        for (char& c : m_asciiLower)
            c = lowerAscii(c);
    }
}

bool FilterText::matchesName(const QString& name) const
{
    // Qt finds an empty string in every name, so an empty filter is ruled out first.
    return !m_text.isEmpty() && name.contains(m_text, Qt::CaseInsensitive);
}

bool FilterText::matchesNotes(const Performance& performance) const
{
    if (m_text.isEmpty())
        return false;
    const char* notes = performance.notes.data();
    // Bounded by the field's size, so notes that fill it without a terminating zero are not read
    // past their end.
    const std::size_t length = strnlen(notes, performance.notes.size());
    // Both sides must be ASCII: Qt's folding can match a non-ASCII character to an ASCII letter,
    // as the Kelvin sign to k.
    if (!m_asciiLower.isEmpty() && isAscii(notes, length))
        return asciiNotesMatch(notes, length);
    return performance.notesText().contains(m_text, Qt::CaseInsensitive);
}

bool FilterText::asciiNotesMatch(const char* notes, std::size_t length) const
{
    const auto needle = static_cast<std::size_t>(m_asciiLower.size());
    if (needle > length)
        return false;
    const char first = m_asciiLower[0];
    // The needle must not be empty. With 3 bytes sought in 5, starts 0 to 2 are tried.
    for (std::size_t at = 0; at + needle <= length; ++at) {
        if (lowerAscii(notes[at]) != first)
            continue;
        std::size_t i = 1;
        while (i < needle && lowerAscii(notes[at + i]) == m_asciiLower[static_cast<qsizetype>(i)])
            ++i;
        if (i == needle)
            return true;
    }
    return false;
}
