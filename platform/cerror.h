#pragma once

#include <QString>
#include <stdexcept>

/** The error raised by platform code; its text names what failed and why. */
class CError final : public std::runtime_error {
public:
    explicit CError(const QString& text, int errorNumber = 0);

    QString text() const;
    /** The system's error number behind the failure; 0 when there was none. */
    int errorNumber() const { return m_errorNumber; }

    /** A text of the form "<what> <path>: <system's reason for errno>". */
    static CError fromErrno(const QString& what, const QString& path, int errorNumber);

private:
    int m_errorNumber = 0;
};
