/*
 * Each function builds its box on the stack, blocks in exec() until the user answers, and maps the
 * button pressed to its return value if it has one.
 */
#include "platform/widgets/messages.h"

#include "resources/strings.h"

#include <QMessageBox>
#include <QPushButton>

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
    // Enter pressed straight away answers No, so the result is false.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Answer askWhoaOrSaveAs(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::Question, Strings::text(Strings::Whoa), text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    const QPushButton* saveAs = box.addButton(QObject::tr("&Save as..."), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    // A button added by its text has no StandardButton value to compare with the result of exec(),
    // so the answer is read from clickedButton().
    if (box.clickedButton() == saveAs)
        return Answer::SaveAs;
    return box.clickedButton() == box.button(QMessageBox::Yes) ? Answer::Yes : Answer::No;
}

} // namespace Messages
