#pragma once

// The C library's number locale, set for as long as the object lives and then put back, as the
// toolkit sets it from the desktop's environment when the program starts.

#include <QByteArray>

#include <clocale>

class NumericLocale final {
public:
    explicit NumericLocale(const char* name) : m_before(std::setlocale(LC_NUMERIC, nullptr))
    {
        m_set = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, m_before.constData()); }

    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

    /** False when the system has no such locale (see tools/install-deps); the locale is as it was. */
    bool isSet() const { return m_set; }
    /** The decimal separator that printf writes now. */
    static QByteArray decimalPoint() { return QByteArray(std::localeconv()->decimal_point); }

    static constexpr char kGerman[] = "de_DE.UTF-8";
    static constexpr char kMissing[] = "the locale is not installed here (tools/install-deps generates de_DE.UTF-8)";

private:
    QByteArray m_before;
    bool m_set = false;
};
