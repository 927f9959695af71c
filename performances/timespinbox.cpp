/*
 * Steps one field of an elapsed time and passes what overflows its range to the next higher field,
 * recursively. canStep() first asks the whole chain without changing it, so stepBy() moves either
 * every field involved or just this one.
 */
#include "performances/timespinbox.h"

#include <QLineEdit>

TimeSpinBox::TimeSpinBox(int maximum, int digits, QWidget* parent) : QSpinBox(parent), m_digits(digits)
{
    setRange(0, maximum);
    setAlignment(Qt::AlignRight);
    setAccelerated(true);
    lineEdit()->setMaxLength(digits);
}

int TimeSpinBox::carryOf(int total) const
{
    const int span = maximum() + 1;
    // Plain division truncates toward zero, so negatives are rounded down by hand: with a maximum
    // of 59, -1 and -60 give -1, -61 gives -2.
    return total >= 0 ? total / span : -((-total + span - 1) / span);
}

bool TimeSpinBox::canStep(int steps) const
{
    const int total = value() + steps;
    const int carry = carryOf(total);
    if (carry == 0)
        return true;
    return m_higher && m_higher->canStep(carry);
}

void TimeSpinBox::stepBy(int steps)
{
    const int total = value() + steps;
    const int carry = carryOf(total);
    if (carry == 0 || !canStep(steps)) {
        // Within the field, or at the end of the whole time: the field stops at its range.
        QSpinBox::stepBy(steps);
        return;
    }
    m_higher->stepBy(carry);
    // From 59, +5 makes 64: carry 1, leaving 4.
    setValue(total - carry * (maximum() + 1));
    selectAll();
}

QAbstractSpinBox::StepEnabled TimeSpinBox::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (isReadOnly())
        return enabled;
    if (canStep(1))
        enabled |= StepUpEnabled;
    if (canStep(-1))
        enabled |= StepDownEnabled;
    return enabled;
}

QString TimeSpinBox::textFromValue(int value) const
{
    return QStringLiteral("%1").arg(value, m_digits, 10, QLatin1Char('0'));
}
