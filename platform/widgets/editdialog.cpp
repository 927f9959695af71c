#include "platform/widgets/editdialog.h"

#include "platform/cerror.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/messages.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QPushButton>

EditDialog::EditDialog(int helpPanel, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                         | Qt::WindowCloseButtonHint),
      m_helpPanel(helpPanel)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(false);
    CommandMenu::setHelpPanel(this, helpPanel);

    m_helpButton = new QPushButton(tr("&Help"), this);
    m_helpButton->setFocusPolicy(Qt::NoFocus);
    m_helpButton->setAutoDefault(false);
    m_newButton = new QPushButton(tr("&New"), this);
    m_newButton->setAutoDefault(false);
    m_newButton->setDefault(true);

    m_buttons = new QHBoxLayout;
    m_buttons->addWidget(m_helpButton);
    m_buttons->addStretch(1);
    m_buttons->addWidget(m_newButton);

    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(m_buttons);
    // The form decides the size; the dialog has a fixed border.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_helpButton, &QPushButton::clicked, this, &EditDialog::showHelp);
    connect(m_newButton, &QPushButton::clicked, this, &EditDialog::saveAndClear);
}

void EditDialog::setHelpHandler(HelpHandler handler)
{
    helpHandler() = std::move(handler);
}

EditDialog::HelpHandler& EditDialog::helpHandler()
{
    static HelpHandler handler;
    return handler;
}

void EditDialog::saveAndClear()
{
    // Subclasses report their own failures; this is the last guard before the event loop.
    try {
        if (save())
            clear();
    } catch (const CError& error) {
        Messages::whoa(this, error.text());
    }
}

void EditDialog::setFormLayout(QLayout* form)
{
    m_layout->insertLayout(0, form);
}

void EditDialog::addButton(QPushButton* button)
{
    button->setAutoDefault(false);
    m_buttons->insertWidget(m_buttons->indexOf(m_newButton), button);
}

void EditDialog::reject()
{
    if (mayClose())
        QDialog::reject();
}

void EditDialog::closeEvent(QCloseEvent* event)
{
    if (mayClose()) {
        QDialog::closeEvent(event);
        return;
    }
    // The user's close button is refused. The program's own close is not: quitting closes every
    // window first and gives up if one refuses.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

void EditDialog::showHelp()
{
    if (helpHandler())
        helpHandler()(m_helpPanel);
}
