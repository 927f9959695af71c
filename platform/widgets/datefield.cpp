#include "platform/widgets/datefield.h"

DateField::DateField(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
}

bool DateField::focusNextPrevChild(bool next)
{
    // A date edit would walk its own parts first; the form's next field is what Tab asks for.
    return QWidget::focusNextPrevChild(next);
}
