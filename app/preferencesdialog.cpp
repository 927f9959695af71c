/*
 * Shows two stored settings, the distance unit and the match percentage, and writes them back on
 * OK. The constructor fills the controls from the stored values, and storeAndClose, connected to
 * the OK button, is the one place that writes. The dialog closes as accepted only when both writes
 * succeed.
 */
#include "app/preferencesdialog.h"

#include "platform/widgets/textspinbox.h"
#include "data/logstore.h"
#include "data/matchtolerance.h"
#include "data/units.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/messages.h"
#include "resources/helppanels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

PreferencesDialog::PreferencesDialog(QWidget* owner, LogStore* log)
    : QDialog(owner), m_log(log),
      m_units(new TextSpinBox({Units::distanceUnitName(DistanceUnit::Kilometres), Units::distanceUnitName(DistanceUnit::Miles)}, this)),
      m_note(new QLabel(tr("Distances are stored as numbers: a change of unit changes what they mean, not the numbers."), this)),
      m_match(new QSpinBox(this)),
      m_ok(new QPushButton(tr("&OK"), this))
{
    setWindowTitle(tr("Preferences"));
    CommandMenu::setHelpPanel(this, HelpPanels::kPreferencesDialog);
    CommandMenu::setHelpPanel(m_units, HelpPanels::kPreferencesUnits);
    CommandMenu::setHelpPanel(m_ok, HelpPanels::kPreferencesOk);
    CommandMenu::setHelpPanel(m_match, HelpPanels::kPreferencesMatch);

    // Only the two units exist; any other stored value shows the default, kilometres.
    m_units->setValue(readDistanceUnit() == DistanceUnit::Miles ? 1 : 0);
    // The range must be set before the value, because QSpinBox clamps a value to the range it has
    // at that moment. A value above kMostPercent would show as kMostPercent.
    m_match->setRange(0, MatchTolerance::kMostPercent);
    m_match->setSuffix(QStringLiteral(" %"));
    m_match->setValue(MatchTolerance::readPercent());
    m_ok->setDefault(true);

    auto* label = new QLabel(tr("Distance units"), this);
    label->setBuddy(m_units);
    auto* form = new QFormLayout;
    form->addRow(label, m_units);
    m_note->setTextFormat(Qt::PlainText);
    form->addRow(m_note);
    auto* matchLabel = new QLabel(tr("&Activities on a route within"), this);
    matchLabel->setBuddy(m_match);
    form->addRow(matchLabel, m_match);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Keeps the dialog at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, &PreferencesDialog::storeAndClose);
}

void PreferencesDialog::storeAndClose()
{
    // The spin box position is used directly as the enum value: 0 for kilometres, 1 for miles. The
    // texts given in the constructor must therefore stay in the order of the enum.
    const auto unit = static_cast<DistanceUnit>(m_units->value());
    const bool unitStored = m_log ? m_log->setDistanceUnit(unit) : writeDistanceUnit(unit);
    // The unit is written first, and if that fails the percentage is not tried. After either
    // failure the dialog stays open with its values, so OK can be pressed again.
    if (!unitStored || !MatchTolerance::writePercent(m_match->value())) {
        Messages::whoa(this, tr("The setting could not be stored in the profile."));
        return;
    }
    accept();
}
