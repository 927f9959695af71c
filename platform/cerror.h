#pragma once

#include <QString>
#include <stdexcept>

/** The error raised by platform code; its text names what failed and why. */
class CError final : public std::runtime_error {
public:
    explicit CError(const QString& text);

    QString text() const;

    /** A text of the form "<what> <path>: <system's reason for errno>". */
    static CError fromErrno(const QString& what, const QString& path, int errorNumber);
};
