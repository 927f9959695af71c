#pragma once

#include <QString>

class QWidget;

/** The program's message boxes, titled "Whoa!", always in plain text: user data may hold '<'. */
namespace Messages {

void whoa(QWidget* owner, const QString& text);
/** Yes/No with the question icon; true for Yes. */
bool askWhoa(QWidget* owner, const QString& text);

} // namespace Messages
