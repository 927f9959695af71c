/*
 * Converts between strings and fixed-width byte fields, and holds a few small text helpers.
 * Reading finds the length of the field, tests those bytes with isUtf8 and falls back to
 * Windows-1252 when the test fails. Writing goes through fitted, which encodes and cuts, before
 * toField pads the rest. storeField joins both directions: it decodes the present content first
 * and writes only when the result differs. The functions keep no state between calls.
 */
#include "platform/text.h"

#include <array>
#include <cstring>

namespace Text {

namespace {

// Windows-1252 for 0x80 to 0x9F; the bytes it leaves undefined keep their C1 control codes, so
// that every byte has a character and reads back as itself.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool inRange(unsigned char b, unsigned char low, unsigned char high)
{
    return b >= low && b <= high;
}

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
    // Half-open range [first, last); for a text of blanks the first loop reaches last, the second
    // does nothing and the result has length 0.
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

bool isUtf8(const char* bytes, qsizetype size)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = b[i];
        int continuations = 0;
        // These bounds apply to the second byte only. Some lead bytes narrow them below; later
        // bytes always range from 0x80 to 0xBF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (inRange(lead, 0xC2, 0xDF)) {
            continuations = 1;
        } else if (inRange(lead, 0xE0, 0xEF)) {
            continuations = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (inRange(lead, 0xF0, 0xF4)) {
            continuations = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        } else {
            // Reached by a stray continuation byte, by 0xC0 and 0xC1, which could only start
            // overlong forms, and by 0xF5 and above.
            return false;
        }
        // The length test must come first, as it keeps b[i + 1] and the loop below inside the
        // buffer. With size 6, a three-byte lead at i = 4 gives 2 <= 2 and is refused as cut
        // short.
        if (size - i <= continuations || !inRange(b[i + 1], low, high))
            return false;
        for (int k = 2; k <= continuations; ++k) {
            if (!inRange(b[i + k], 0x80, 0xBF))
                return false;
        }
        i += continuations + 1;
    }
    return true;
}

QString fromWindows1252(const char* bytes, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Outside 0x80 to 0x9F, Windows-1252 byte values equal their Unicode code points, so no
        // table is needed there.
        text[i] = inRange(b, 0x80, 0x9F) ? QChar(kWindows1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QString fromField(const char* field, int width)
{
    const void* zero = std::memchr(field, 0, static_cast<std::size_t>(width));
    const int length = zero ? static_cast<int>(static_cast<const char*>(zero) - field) : width;
    return isUtf8(field, length) ? QString::fromUtf8(field, length) : fromWindows1252(field, length);
}

void storeField(const QString& text, char* field, int width)
{
    // The field is read here, so it must hold initialised bytes before the call.
    if (fromField(field, width) == text)
        return;
    toField(text, field, width);
}

QByteArray fitted(const QString& text, int width)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= width)
        return bytes;
    qsizetype cut = width;
    // bytes.at(cut) is the first byte to be dropped; while it continues a character, the cut would
    // split that character. "aé" is 61 C3 A9: with width 2 the cut moves from A9 back to C3 and
    // only "a" is kept.
    while (cut > 0 && isContinuationByte(bytes.at(cut)))
        --cut;
    bytes.truncate(cut);
    return bytes;
}

void toField(const QString& text, char* field, int width)
{
    const QByteArray bytes = fitted(text, width);
    // Clearing the whole width first leaves nothing of a longer old text behind a shorter new one;
    // the copy cannot overrun, since fitted returns at most width bytes.
    std::memset(field, 0, static_cast<std::size_t>(width));
    std::memcpy(field, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace Text
