#pragma once

#include <QString>

#include <stdexcept>

/**
 * A file that was asked to be opened as a log holds records, but none of them can be a
 * performance: it is some other kind of file, and it is left as it was.
 */
class ForeignFileError final : public std::runtime_error {
public:
    explicit ForeignFileError(const QString& path)
        : std::runtime_error((path + QStringLiteral(" is not a performances file.")).toStdString()), m_path(path)
    {
    }

    QString path() const { return m_path; }
    QString text() const { return QString::fromStdString(what()); }

private:
    QString m_path;
};
