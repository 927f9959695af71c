#pragma once

#include <QSpinBox>
#include <QStringList>

/**
 * A spin button over a fixed list of texts: the value is the index of the text on show. Typing
 * the start of a text picks it.
 */
class TextSpinBox final : public QSpinBox {
    Q_OBJECT

public:
    explicit TextSpinBox(const QStringList& entries, QWidget* parent = nullptr);

    QStringList entries() const { return m_entries; }
    QString currentEntry() const;

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    /** The first entry that starts with `text` (ignoring case), or -1. */
    int entryStartingWith(const QString& text) const;

    QStringList m_entries;
};
