/*
 * Judges each edit by its encoded size.
 */
#include "platform/widgets/bytelimitvalidator.h"

ByteLimitValidator::ByteLimitValidator(int maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes) {}

QValidator::State ByteLimitValidator::validate(QString& input, int&) const
{
    // At limit 3, "éé" needs 4 bytes: Invalid, so a line edit blocks it.
    return input.toUtf8().size() <= m_maxBytes ? Acceptable : Invalid;
}
