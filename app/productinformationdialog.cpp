/*
 * Builds the whole dialog in its constructor: two text labels above a centred OK button, whose
 * click accepts the dialog. The size comes from the contents, so the room the title needs is
 * passed in through the name label's minimum width.
 */
#include "app/productinformationdialog.h"

#include "platform/widgets/commandmenu.h"
#include "resources/strings.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kProductInformationPanel = 2046;
constexpr int kNamePointSize = 36;
/** Room in a title bar beside its text: the icon and the window manager's buttons. */
constexpr int kTitleBarAllowance = 160;
} // namespace

ProductInformationDialog::ProductInformationDialog(QWidget* owner)
    : QDialog(owner),
      m_name(new QLabel(Strings::text(Strings::ProgramName), this)),
      m_version(new QLabel(Strings::text(Strings::Version), this)),
      m_ok(new QPushButton(tr("&OK"), this))
{
    setWindowTitle(tr("Product Information"));
    CommandMenu::setHelpPanel(this, kProductInformationPanel);

    QFont serif(QStringLiteral("Times"), kNamePointSize);
    serif.setStyleHint(QFont::Serif);
    m_name->setFont(serif);
    // Without this a label guesses its format, and text that looks like markup would be rendered
    // as such.
    m_name->setTextFormat(Qt::PlainText);
    m_version->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignCenter);
    m_version->setAlignment(Qt::AlignCenter);
    m_ok->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addWidget(m_version);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The dialog is as wide as its contents, which alone would cut its title short.
    QFont titleFont = font();
    titleFont.setBold(true);
    // A bold title 150 pixels wide gives the label at least 150 + 160 = 310 pixels.
    m_name->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarAllowance);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}
