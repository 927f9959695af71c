#include "data/isotime.h"

#include <QDate>

namespace {

constexpr qint64 kMillisecondsPerDay = 86'400'000;
constexpr qint64 kJulianDayOfUnixEpoch = 2'440'588;

/** The `count` digits at `at`, as a number; -1 when any of them is not a digit or the text ends. */
int digits(QStringView text, qsizetype at, int count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

/** The offset east of UTC in minutes of the text from `at` on ("Z", "+01:00", "-0500", ""). */
std::optional<int> offsetMinutes(QStringView text, qsizetype at)
{
    if (at == text.size())
        return 0;
    if (text[at] == u'Z' || text[at] == u'z')
        return at + 1 == text.size() ? std::optional<int>(0) : std::nullopt;
    if (text[at] != u'+' && text[at] != u'-')
        return std::nullopt;
    const int sign = text[at] == u'-' ? -1 : 1;
    const int hours = digits(text, at + 1, 2);
    const qsizetype minutesAt = at + 3 + (at + 3 < text.size() && text[at + 3] == u':' ? 1 : 0);
    const int minutes = digits(text, minutesAt, 2);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || minutesAt + 2 != text.size())
        return std::nullopt;
    return sign * (hours * 60 + minutes);
}

/** The milliseconds of the fraction that starts with the '.' at `at`; moves `at` past it. */
int fractionMilliseconds(QStringView text, qsizetype& at)
{
    if (at >= text.size() || (text[at] != u'.' && text[at] != u','))
        return 0;
    ++at;
    int milliseconds = 0;
    int scale = 100;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        milliseconds += (text[at].unicode() - u'0') * scale;
        scale /= 10;
    }
    return milliseconds;
}

} // namespace

namespace IsoTime {

std::optional<qint64> utcMilliseconds(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 19 || text[4] != u'-' || text[7] != u'-' || (text[10] != u'T' && text[10] != u't' && text[10] != u' ')
        || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    // A leap second (:60) is read as the last second of its minute.
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    qsizetype at = 19;
    const int milliseconds = fractionMilliseconds(text, at);
    const std::optional<int> offset = offsetMinutes(text, at);
    if (!offset)
        return std::nullopt;
    const qint64 seconds = hour * 3600 + minute * 60 + std::min(second, 59) - *offset * 60;
    return (date.toJulianDay() - kJulianDayOfUnixEpoch) * kMillisecondsPerDay + seconds * 1000 + milliseconds;
}

} // namespace IsoTime
