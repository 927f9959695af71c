/*
 * Maps a spin box value to a text in a list and back: validate() judges what is typed, fixup()
 * completes a partial text and valueFromText() finds its index, the last two falling back on the
 * current value.
 */
#include "platform/widgets/textspinbox.h"

TextSpinBox::TextSpinBox(const QStringList& entries, QWidget* parent) : QSpinBox(parent), m_entries(entries)
{
    // An empty list gives the range 0 to 0, where textFromValue() returns an empty string.
    setRange(0, static_cast<int>(qMax<qsizetype>(m_entries.size() - 1, 0)));
    setAccelerated(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setValue(0);
}

QString TextSpinBox::currentEntry() const
{
    return textFromValue(value());
}

QString TextSpinBox::textFromValue(int value) const
{
    return value >= 0 && value < m_entries.size() ? m_entries.at(value) : QString();
}

int TextSpinBox::valueFromText(const QString& text) const
{
    const int found = entryStartingWith(text.trimmed());
    return found >= 0 ? found : value();
}

QValidator::State TextSpinBox::validate(QString& input, int&) const
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return QValidator::Intermediate;
    const int found = entryStartingWith(text);
    if (found < 0)
        return QValidator::Invalid;
    // With the single entry "Easy", "ea" is Intermediate and "easy" Acceptable.
    return m_entries.at(found).compare(text, Qt::CaseInsensitive) == 0 ? QValidator::Acceptable : QValidator::Intermediate;
}

void TextSpinBox::fixup(QString& input) const
{
    // An empty text is a prefix of every entry, so a cleared field becomes the first one.
    const int found = entryStartingWith(input.trimmed());
    input = textFromValue(found >= 0 ? found : value());
}

int TextSpinBox::entryStartingWith(const QString& text) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}
