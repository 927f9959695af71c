#pragma once

#include <QByteArray>
#include <QString>

struct Performance;

/**
 * What the filter line of a performances window looks for: a text found, whatever its case, in
 * a route's name or a performance's notes. Notes of plain ASCII, which nearly all are, are
 * searched byte by byte without being decoded; any others through Qt's case folding.
 */
class FilterText final {
public:
    FilterText() = default;
    explicit FilterText(const QString& text);

    bool isEmpty() const { return m_text.isEmpty(); }
    const QString& text() const { return m_text; }
    bool matchesName(const QString& name) const;
    bool matchesNotes(const Performance& performance) const;

private:
    bool asciiNotesMatch(const char* notes, std::size_t length) const;

    QString m_text;
    /** The text in lower case when it is plain ASCII, else empty. */
    QByteArray m_asciiLower;
};
