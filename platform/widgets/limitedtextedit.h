#pragma once

#include <QPlainTextEdit>

/**
 * A multi-line entry for a record field of `maxBytes` bytes of UTF-8. Typing past the limit is
 * refused and a paste or drop inserts only what still fits, so the text on screen is always the
 * text that will be stored.
 */
class LimitedTextEdit final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit LimitedTextEdit(int maxBytes, QWidget* parent = nullptr);

    int maxBytes() const { return m_maxBytes; }
    /**
     * Shows `text` whole, even when its UTF-8 form is longer than the field (a text of an older
     * 8-bit program, stored in fewer bytes): left alone it is written back as it was stored.
     * Typing into such a text is refused until it fits.
     */
    void setLimitedText(const QString& text);

    /**
     * A text that the lists show on one line: Enter is left to the dialog (which presses its
     * default button) and every line break that a paste, a drop or an input method brings
     * becomes a blank. Off by default.
     */
    void setSingleParagraph(bool single) { m_singleParagraph = single; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    /** Bytes still free once the selection, which an insertion replaces, is gone. */
    int roomForInsertion() const;
    /** The last guard: a change that still ends up too long is taken back. */
    void refuseExcess();

    /** `text` with each line break as one blank when the field takes a single paragraph. */
    QString withoutLineBreaks(const QString& text) const;

    const int m_maxBytes;
    /** The longest text that may stand: the limit, or the longer text that was shown. */
    int m_allowance;
    QString m_accepted;
    bool m_singleParagraph = false;
};
