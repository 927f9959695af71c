// libFuzzer target over the activity readers: the input is read as a FIT file (as it is, and with
// its checksums made right), a GPX file and a TCX file. A reader refuses with a reason and no activity, or gives activities that the import
// can use as they are: a valid start, a local date, no negative time or distance, and a heart
// rate, if any, of 1 to 255 beats per minute. Nothing may be read outside the input.

#include "data/fitcrc.h"
#include "data/fitreader.h"
#include "data/littleendian.h"
#include "data/gpxreader.h"
#include "data/tcxreader.h"

#include <QBuffer>
#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void checkResult(const ActivityFileResult& result)
{
    if (!result.isRead()) {
        check(result.activities.empty() && result.problem.size() < 300);
        return;
    }
    check(!result.activities.empty());
    for (const Activity& activity : result.activities) {
        check(activity.start.isValid() && activity.start.timeSpec() == Qt::UTC);
        check(activity.localDate.isValid());
        check(activity.elapsedSeconds >= 0);
        check(std::isfinite(activity.distanceMetres) && activity.distanceMetres >= 0.0);
        if (activity.averageHeartRate)
            check(*activity.averageHeartRate >= 1 && *activity.averageHeartRate <= 255);
    }
}

/**
 * The input with its FIT checksums made right where its header says they are, so that the
 * fuzzer reaches the messages instead of stopping at the checksum nearly every time.
 */
QByteArray withFitChecksums(QByteArray bytes)
{
    if (bytes.size() < 14 || bytes.mid(8, 4) != ".FIT")
        return bytes;
    const qsizetype headerSize = static_cast<quint8>(bytes[0]);
    const qsizetype end = headerSize + qsizetype{LittleEndian::u32(bytes.constData() + 4)};
    if (headerSize >= 14)
        LittleEndian::putU16(bytes.data() + 12, FitCrc::of(QByteArrayView(bytes).first(12)));
    if (headerSize >= 12 && end + 2 <= bytes.size())
        LittleEndian::putU16(bytes.data() + end, FitCrc::of(QByteArrayView(bytes).first(end)));
    return bytes;
}

template <typename Reader>
void checkXmlReader(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    checkResult(Reader::read(buffer));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The FIT reader reads the fuzzer's own buffer, so that a read past its end is one the sanitizer sees.
    checkResult(FitReader::read(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray checksummed = withFitChecksums(bytes);
    const auto exact = std::make_unique<char[]>(size);
    std::memcpy(exact.get(), checksummed.constData(), size);
    checkResult(FitReader::read(QByteArrayView(exact.get(), static_cast<qsizetype>(size))));
    checkXmlReader<GpxReader>(bytes);
    checkXmlReader<TcxReader>(bytes);
    return 0;
}
