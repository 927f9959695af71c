#pragma once

// An environment variable set (or unset) for the life of a test, and put back afterwards.

#include <QByteArray>
#include <QtGlobal>

class EnvironmentVariable final {
public:
    /** Sets `name` to `value`; a null `value` unsets it. */
    EnvironmentVariable(const char* name, const QByteArray& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        set(value);
    }

    ~EnvironmentVariable()
    {
        set(m_wasSet ? m_old : QByteArray());
    }

    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void set(const QByteArray& value) const
    {
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value);
    }

    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};
