#pragma once

#include <QString>

class QWidget;

/** The program's message boxes, titled "Whoa!", always in plain text: user data may hold '<'. */
namespace Messages {

void whoa(QWidget* owner, const QString& text);
/** Yes/No with the question icon; true for Yes. */
bool askWhoa(QWidget* owner, const QString& text);

/** The answers of askWhoaOrSaveAs. */
enum class Answer { Yes, SaveAs, No };
/**
 * Yes, "Save as..." and No with the question icon. No is the default button and what Escape or
 * closing the box answers, so that nothing is lost by a key pressed in passing.
 */
Answer askWhoaOrSaveAs(QWidget* owner, const QString& text);

} // namespace Messages
