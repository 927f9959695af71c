#pragma once

#include <QSpinBox>

/**
 * One field of an elapsed time (hours, minutes or seconds). The three fields of a time move as
 * one: stepping seconds past 59 carries a minute into the minutes field, stepping below 0 borrows
 * one, and so on up to the hours, which stop at their own range.
 */
class TimeSpinBox final : public QSpinBox {
    Q_OBJECT

public:
    /** A field from 0 to `maximum`, shown with at least `digits` digits. */
    TimeSpinBox(int maximum, int digits, QWidget* parent = nullptr);

    /** The field that takes the carry of this one (minutes for seconds); none for the hours. */
    void setHigherField(TimeSpinBox* higher) { m_higher = higher; }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    QString textFromValue(int value) const override;

private:
    /** Whether `steps` can be taken here, carrying into the higher fields as needed. */
    bool canStep(int steps) const;
    /** How many whole units of the higher field `total` of this field's units holds, rounded down. */
    int carryOf(int total) const;

    const int m_digits;
    TimeSpinBox* m_higher = nullptr;
};
