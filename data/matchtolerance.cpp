/*
 * Keeps one whole-number percentage in the program's profile and holds it to the range 0 to
 * kMostPercent on reading as well as on writing.
 */
#include "data/matchtolerance.h"

#include "platform/profile.h"

#include <QString>

namespace MatchTolerance {

namespace {

const QString kApplication = QStringLiteral("Settings");
const QString kKey = QStringLiteral("RouteMatchPercent");

} // namespace

int readPercent()
{
    const int percent = Profile::programProfile(kApplication).readInt(kKey, kDefaultPercent);
    return percent >= 0 && percent <= kMostPercent ? percent : kDefaultPercent;
}

bool writePercent(int percent)
{
    // The range is tested first, so a value outside it returns false without touching the stored
    // one.
    return percent >= 0 && percent <= kMostPercent && Profile::programProfile(kApplication).writeInt(kKey, percent);
}

double readFraction()
{
    return readPercent() / 100.0;
}

} // namespace MatchTolerance
