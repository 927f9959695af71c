/*
 * Carries an error message as UTF-8 inside std::runtime_error and decodes it again for display, so
 * that text outside ASCII survives the round trip.
 */
#include "platform/cerror.h"

#include <cstring>

CError::CError(const QString& text, int errorNumber) : std::runtime_error(text.toStdString()), m_errorNumber(errorNumber) {}

QString CError::text() const
{
    return QString::fromUtf8(what());
}

CError CError::fromErrno(const QString& what, const QString& path, int errorNumber)
{
    return CError(QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errorNumber))), errorNumber);
}
