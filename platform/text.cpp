#include "platform/text.h"

#include <array>
#include <cstring>

namespace Text {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

/** Whether byte `b` continues a UTF-8 character rather than starting one. */
bool isContinuationByte(char b)
{
    return (static_cast<unsigned char>(b) & 0xC0) == 0x80;
}

} // namespace

QString trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

QString monthName(int month)
{
    static const std::array<const char*, 12> names = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[static_cast<std::size_t>(month - 1)]);
}

QString fromField(const char* field, int width)
{
    const void* zero = std::memchr(field, 0, static_cast<std::size_t>(width));
    const int length = zero ? static_cast<int>(static_cast<const char*>(zero) - field) : width;
    return QString::fromUtf8(field, length);
}

QByteArray fitted(const QString& text, int width)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= width)
        return bytes;
    qsizetype cut = width;
    while (cut > 0 && isContinuationByte(bytes.at(cut)))
        --cut;
    bytes.truncate(cut);
    return bytes;
}

void toField(const QString& text, char* field, int width)
{
    const QByteArray bytes = fitted(text, width);
    std::memset(field, 0, static_cast<std::size_t>(width));
    std::memcpy(field, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace Text
