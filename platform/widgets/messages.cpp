#include "platform/widgets/messages.h"

#include "resources/strings.h"

#include <QMessageBox>

namespace Messages {

void whoa(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, Strings::text(Strings::Whoa), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool askWhoa(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::Question, Strings::text(Strings::Whoa), text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace Messages
