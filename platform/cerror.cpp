#include "platform/cerror.h"

#include <cstring>

CError::CError(const QString& text) : std::runtime_error(text.toStdString()) {}

QString CError::text() const
{
    return QString::fromUtf8(what());
}

CError CError::fromErrno(const QString& what, const QString& path, int errorNumber)
{
    return CError(QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errorNumber))));
}
