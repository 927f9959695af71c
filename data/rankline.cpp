/*
 * Builds the sentence about a performance's rank from a Standing worked out elsewhere. text picks
 * one of four forms, depending on whether another timed performance exists, on the place and on a
 * tie, and fills it using the small formatters for ordinals, durations and dates.
 */
#include "data/rankline.h"

#include "platform/text.h"

namespace RankLine {

namespace {

QString placeText(const RouteTimes::Standing& standing)
{
    const QString tie = standing.tied ? QStringLiteral("=") : QString();
    if (standing.place == 1)
        return tie + QStringLiteral("Best");
    return tie + ordinal(standing.place) + QStringLiteral(" best");
}

} // namespace

QString text(const RouteTimes::Standing& standing, const QString& routeName, const Date& fastestOtherDate)
{
    // Must come first, as everything below dereferences fastestOther.
    if (!standing.fastestOther)
        return QStringLiteral("First timed performance on %1").arg(routeName);
    const RouteTimes::Timed& other = *standing.fastestOther;
    const QString head = QStringLiteral("%1 of %2 on %3").arg(placeText(standing)).arg(standing.of).arg(routeName);
    if (standing.place > 1) {
        // One arg call fills all the places in a single pass, so a "%2" within the route name in
        // `head` stays as it is.
        return QStringLiteral("%1, %2 behind your best (%3)")
            .arg(head, durationText(standing.seconds - other.seconds), dateText(fastestOtherDate));
    }
    if (standing.tied)
        return QStringLiteral("%1, level with your best (%2)").arg(head, dateText(fastestOtherDate));
    return QStringLiteral("%1: %2 faster than your previous best").arg(head, durationText(other.seconds - standing.seconds));
}

QString ordinal(std::uint32_t number)
{
    const std::uint32_t lastTwo = number % 100;
    const char* suffix = "th";
    // 11, 12 and 13 keep "th" in every hundred: 111 gives "111th", but 121 gives "121st".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (number % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(number) + QLatin1String(suffix);
}

QString durationText(int seconds)
{
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds: "1:02:05".
    return QString::asprintf("%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

QString dateText(const Date& date)
{
    const QString month = Text::monthName(date.month).left(3);
    return QStringLiteral("%1 %2 %3").arg(date.day).arg(month.isEmpty() ? QString::number(date.month) : month).arg(date.year);
}

} // namespace RankLine
