#pragma once

#include <QDateEdit>

/**
 * A date with a calendar pop-up that Tab leaves, as it leaves every other field of a form. The
 * day, month and year are reached by typing (each part moves on to the next when it is whole),
 * by the arrow keys Left and Right, or by the mouse.
 */
class DateField final : public QDateEdit {
    Q_OBJECT

public:
    explicit DateField(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};
