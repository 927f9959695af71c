/*
 * Compares two dates as text when a sort key may exceed eight digits.
 */
#include "performances/performanceroworder.h"

#include "data/formats.h"

int PerformanceRowOrder::compareLongKeys(const Date& a, const Date& b)
{
    // Bytes decide, not length: "202410001" sorts before "20241101".
    const QByteArray keyA = Formats::dateSortKey(a).toLatin1();
    const QByteArray keyB = Formats::dateSortKey(b).toLatin1();
    return keyA < keyB ? -1 : (keyB < keyA ? 1 : 0);
}
