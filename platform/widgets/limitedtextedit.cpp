/*
 * Keeps a plain text editor within a limit counted in UTF-8 bytes. Typed keys, input method
 * commits and pasted text are measured against roomForInsertion before they go in: a key that does
 * not fit is refused, longer insertions are cut. refuseExcess runs after every signalled change
 * and restores m_accepted, the last text within m_allowance, when a change got past those checks.
 * In single-paragraph mode Enter is passed on and line breaks in inserted text become spaces.
 */
#include "platform/widgets/limitedtextedit.h"

#include "platform/text.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace {

int utf8Size(const QString& text)
{
    return static_cast<int>(text.toUtf8().size());
}

/** What a key press would type: Enter inserts a line break. */
QString typedText(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    return event->text();
}

bool isPrintable(const QString& text)
{
    return !text.isEmpty() && (text.at(0).isPrint() || text == QLatin1String("\n") || text == QLatin1String("\t"));
}

} // namespace

LimitedTextEdit::LimitedTextEdit(int maxBytes, QWidget* parent) : QPlainTextEdit(parent), m_maxBytes(maxBytes), m_allowance(maxBytes)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &LimitedTextEdit::refuseExcess);
}

void LimitedTextEdit::setLimitedText(const QString& text)
{
    // A loaded text may exceed the limit and is still shown whole. With a limit of 100 and a text
    // of 120 bytes the allowance is 120. It must be set before setPlainText, whose textChanged
    // signal runs refuseExcess.
    m_allowance = qMax(m_maxBytes, utf8Size(text));
    setPlainText(text);
}

int LimitedTextEdit::roomForInsertion() const
{
    const QString selected = textCursor().selection().toPlainText();
    // An insertion replaces the selection, so its bytes count as free: limit 10, text 9, selection
    // 3 gives 4. The result is negative while a loaded text is over the limit, so callers that cut
    // to it clamp it to 0.
    return m_maxBytes - utf8Size(toPlainText()) + utf8Size(selected);
}

QString LimitedTextEdit::withoutLineBreaks(const QString& text) const
{
    if (!m_singleParagraph)
        return text;
    // The pair \r\n stands first so that it becomes one space, not two.
    static const QRegularExpression kLineBreak(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}\\x{0B}\\x{0C}\\x{85}]"));
    QString single = text;
    single.replace(kLineBreak, QStringLiteral(" "));
    return single;
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_singleParagraph && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // An ignored key event goes on to the parent widget, where Enter can still act.
        event->ignore();
        return;
    }
    const QString typed = typedText(event);
    const bool plainKey = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Backspace and other control characters are not printable, and shortcuts carry a modifier, so
    // both still work when the text is full.
    if (plainKey && isPrintable(typed) && utf8Size(typed) > roomForInsertion()) {
        QApplication::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = withoutLineBreaks(event->commitString());
    // The event is rebuilt only when the commit must change; the preedit text, attributes and
    // replacement range are carried over.
    if (commit != event->commitString() || (!commit.isEmpty() && utf8Size(commit) > roomForInsertion())) {
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(QString::fromUtf8(Text::fitted(commit, qMax(0, roomForInsertion()))),
                            event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    const QByteArray fitting = Text::fitted(withoutLineBreaks(source->text()), qMax(0, roomForInsertion()));
    // Inserting an empty text would delete the selection, so nothing is done when nothing fits.
    if (!fitting.isEmpty())
        textCursor().insertText(QString::fromUtf8(fitting));
}

void LimitedTextEdit::refuseExcess()
{
    const QString text = toPlainText();
    // Once emptied, the editor loses the extra allowance of a long loaded text.
    if (text.isEmpty())
        m_allowance = m_maxBytes;
    if (utf8Size(text) <= m_allowance) {
        m_accepted = text;
        return;
    }
    // Without the blocker, setPlainText would signal textChanged and enter this method again.
    const QSignalBlocker blocker(this);
    setPlainText(m_accepted);
    // setPlainText leaves the cursor at the start, so it is moved to the end.
    moveCursor(QTextCursor::End);
}
