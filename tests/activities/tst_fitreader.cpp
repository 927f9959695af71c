// The FIT decoder: files that gpsbabel writes from tracks written here (course files with records
// and no session), and files of the tests' own FIT writer for what gpsbabel does not write
// (sessions, heart rates, compressed timestamps, big-endian and developer fields), which gpsbabel
// in turn must read back; damaged and truncated files are refused.

#include "activitytestkit.h"
#include "fittestwriter.h"
#include "scratchdirectory.h"

#include "data/activityfile.h"
#include "data/fitcrc.h"
#include "data/fitreader.h"

#include <QTest>

using namespace ActivityTestKit;

namespace {

// Base types of the protocol.
constexpr quint8 kEnum = 0x00;
constexpr quint8 kUint8 = 0x02;
constexpr quint8 kUint16 = 0x84;
constexpr quint8 kSint32 = 0x85;
constexpr quint8 kUint32 = 0x86;

constexpr quint16 kFileId = 0;
constexpr quint16 kSession = 18;
constexpr quint16 kRecord = 20;

qint64 semicircles(double degrees)
{
    return static_cast<qint64>(std::llround(degrees / 180.0 * 2147483648.0)) & 0xFFFFFFFF;
}

/** file_id of the given type (4 an activity, 6 a course, 9 weight...). */
void writeFileId(FitTestWriter& writer, quint8 local, quint64 type)
{
    writer.define(local, kFileId, {{0, 1, kEnum}, {1, 2, kUint16}});
    writer.data(local, {type, 1});
}

/** An activity of `count` records a second apart from `start`, with a session. */
QByteArray activityWithSession(const QDateTime& start, int count)
{
    FitTestWriter writer;
    writeFileId(writer, 0, 4);
    writer.define(1, kRecord, {{253, 4, kUint32}, {0, 4, kSint32}, {1, 4, kSint32}, {5, 4, kUint32}, {3, 1, kUint8}});
    for (int i = 0; i < count; ++i)
        writer.data(1, {FitTestWriter::fitTime(start) + quint64(i), quint64(semicircles(51.5 + i * 0.00003)), quint64(semicircles(-0.1)),
                        quint64(i * 334), quint64(140 + i % 3)});
    writer.define(2, kSession, {{253, 4, kUint32}, {2, 4, kUint32}, {7, 4, kUint32}, {9, 4, kUint32}, {16, 1, kUint8}});
    writer.data(2, {FitTestWriter::fitTime(start) + quint64(count), FitTestWriter::fitTime(start), 1234567, 501234, 151});
    return writer.file();
}

} // namespace

class TestFitReader final : public QObject {
    Q_OBJECT

private:
    ScratchDirectory m_scratch;

    /** The FIT file that gpsbabel writes of a track of `segments`. */
    QByteArray fitByGpsbabel(const QString& name, const std::vector<std::vector<TrackPoint>>& segments)
    {
        const QString source = writeIn(m_scratch, name + QStringLiteral(".gpx"), gpx(segments));
        const QString target = m_scratch.path(name + QStringLiteral(".fit"));
        const QString complaint = convertGpx(source, QStringLiteral("garmin_fit"), target);
        if (!complaint.isEmpty())
            qFatal("%s", qPrintable(complaint));
        return readFile(target);
    }

    /** The activity gpsbabel reads from the FIT `bytes`, by way of a GPX file read here. */
    ActivityFileResult readByGpsbabel(const QString& name, const QByteArray& bytes)
    {
        const QString source = writeIn(m_scratch, name + QStringLiteral(".fit"), bytes);
        const QString target = m_scratch.path(name + QStringLiteral("-babel.gpx"));
        const QString complaint = gpsbabel(QStringLiteral("garmin_fit"), source, QStringLiteral("gpx,garminextensions"), target);
        return complaint.isEmpty() ? ActivityFile::read(target) : ActivityFileResult::refused(complaint);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(hasGpsbabel(), "gpsbabel is not installed: tools/install-deps installs it");
    }

    void crcOfTheProtocolsTable_data()
    {
        QTest::addColumn<int>("size");
        // Eight bytes go at a time: lengths around and between the steps, and the rest of each.
        for (const int size : {0, 1, 7, 8, 9, 15, 16, 17, 23, 1000, 1003})
            QTest::addRow("%d bytes", size) << size;
    }

    void crcOfTheProtocolsTable()
    {
        // The reader's CRC against the tests' bit-by-bit one, and the check value of CRC-16/ARC.
        QFETCH(int, size);
        QCOMPARE(FitCrc::of(QByteArrayView("123456789")), quint16{0xBB3D});
        QByteArray bytes;
        for (int i = 0; i < size; ++i)
            bytes.append(static_cast<char>((i * 7919 + 13) & 0xFF));
        QCOMPARE(FitCrc::of(bytes), FitTestWriter::crc(bytes));
        quint16 byByte = 0;
        for (const char byte : bytes)
            byByte = FitCrc::update(byByte, static_cast<quint8>(byte));
        QCOMPARE(byByte, FitTestWriter::crc(bytes));
    }

    void gpsbabelFileWithoutSession()
    {
        const std::vector<TrackPoint> points = northwardRun(utc(2026, 3, 12, 7, 0), 601, 51.5, -0.1, 0.0001, 3);
        const QByteArray bytes = fitByGpsbabel(QStringLiteral("babel"), {points});
        const ActivityFileResult result = FitReader::read(bytes);
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        QCOMPARE(result.activities.size(), std::size_t{1});
        const Activity& activity = result.activities.front();
        QCOMPARE(activity.start, utc(2026, 3, 12, 7, 0));
        QCOMPARE(activity.localDate, QDate(2026, 3, 12));
        QCOMPARE(activity.elapsedSeconds, 1800);
        // The records' distance is gpsbabel's own, on its sphere: near the geodesic, not equal.
        const ActivityFileResult track = ActivityFile::read(m_scratch.path(QStringLiteral("babel.gpx")));
        QVERIFY(std::abs(activity.distanceMetres - track.activities.front().distanceMetres) < 0.005 * activity.distanceMetres);
    }

    void gpsbabelFileWithPauses()
    {
        const std::vector<TrackPoint> first = northwardRun(utc(2026, 3, 12, 7, 0), 121, 51.5, -0.1, 0.0001, 5);
        const std::vector<TrackPoint> second = northwardRun(utc(2026, 3, 12, 7, 20), 121, 51.512, -0.1, 0.0001, 5);
        const ActivityFileResult result = FitReader::read(fitByGpsbabel(QStringLiteral("babel-pauses"), {first, second}));
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        QCOMPARE(result.activities.front().elapsedSeconds, 30 * 60);
    }

    void damagedFileIsRefusedByItsChecksum_data()
    {
        QTest::addColumn<int>("at"); // negative: from the end
        QTest::addColumn<char>("value");
        QTest::newRow("header's profile version") << 2 << '\x55';
        QTest::newRow("first definition") << 16 << '\x07';
        QTest::newRow("a record's time") << 200 << '\x00';
        QTest::newRow("last data byte") << -3 << '\x7E';
        QTest::newRow("the checksum itself") << -1 << '\x00';
    }

    void damagedFileIsRefusedByItsChecksum()
    {
        QFETCH(int, at);
        QFETCH(char, value);
        const std::vector<TrackPoint> points = northwardRun(utc(2026, 3, 12, 7, 0), 100);
        QByteArray bytes = fitByGpsbabel(QStringLiteral("damaged"), {points});
        QVERIFY(FitReader::read(bytes).isRead());
        const qsizetype index = at >= 0 ? at : bytes.size() + at;
        if (bytes[index] == value)
            value = static_cast<char>(value ^ 0x01);
        bytes[index] = value;
        const QString path = writeIn(m_scratch, QStringLiteral("damaged.FIT"), bytes);
        QCOMPARE(ActivityFile::read(path).problem, QStringLiteral("FIT file damaged: checksum"));
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        const QByteArray whole = activityWithSession(utc(2026, 3, 12, 7, 0), 20);
        QTest::newRow("truncated") << whole.left(whole.size() - 10) << "FIT file damaged: truncated";
        QTest::newRow("header only") << whole.left(14) << "FIT file damaged: truncated";
        QTest::newRow("no signature") << QByteArray("\x0e\x10\x08\x1b\x00\x00\x00\x00.FTI\x00\x00\x00\x00", 16) << "not a FIT file";
        QTest::newRow("too short") << QByteArray("\x0e\x10") << "not a FIT file";
        QTest::newRow("a GPX") << gpx(northwardRun(utc(2026, 3, 12, 7, 0), 3)) << "not a FIT file";
        QTest::newRow("empty") << QByteArray() << "not a FIT file";

        FitTestWriter undefined;
        undefined.define(0, kFileId, {{0, 1, kEnum}});
        undefined.data(0, {4});
        undefined.data(3, {});
        QTest::newRow("message without definition") << undefined.file() << "FIT file damaged: a message without its definition";

        FitTestWriter weight;
        writeFileId(weight, 0, 9);
        weight.define(1, kRecord, {{253, 4, kUint32}});
        weight.data(1, {FitTestWriter::fitTime(utc(2026, 3, 12, 7, 0))});
        QTest::newRow("another kind of file") << weight.file() << "not an activity: a FIT file of another kind";

        FitTestWriter timeless;
        writeFileId(timeless, 0, 4);
        timeless.define(1, kRecord, {{3, 1, kUint8}});
        timeless.data(1, {140});
        QTest::newRow("no time") << timeless.file() << "no time in this file";
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const ActivityFileResult result = FitReader::read(bytes);
        QCOMPARE(result.problem, problem);
        QVERIFY(result.activities.empty());
    }

    void sessionGivesTheActivity()
    {
        const QByteArray bytes = activityWithSession(utc(2026, 3, 12, 23, 50), 600);
        const ActivityFileResult result = FitReader::read(bytes);
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        QCOMPARE(result.activities.size(), std::size_t{1});
        const Activity& activity = result.activities.front();
        QCOMPARE(activity.start, utc(2026, 3, 12, 23, 50));
        QCOMPARE(activity.localDate, QDate(2026, 3, 12));
        QCOMPARE(activity.elapsedSeconds, 1235); // 1,234.567 s
        QCOMPARE(activity.distanceMetres, 5012.34);
        QCOMPARE(activity.averageHeartRate, std::optional<int>(151));

        // gpsbabel reads the same file: the writer of these tests writes what FIT readers read.
        const ActivityFileResult babel = readByGpsbabel(QStringLiteral("session"), bytes);
        QVERIFY2(babel.isRead(), qPrintable(babel.problem));
        QCOMPARE(babel.activities.front().start, activity.start);
        QCOMPARE(babel.activities.front().elapsedSeconds, 599);
        QCOMPARE(babel.activities.front().averageHeartRate, std::optional<int>(141));
    }

    void sessionWithoutStartTime()
    {
        FitTestWriter writer;
        writeFileId(writer, 0, 4);
        writer.define(0, kSession, {{253, 4, kUint32}, {7, 4, kUint32}, {9, 4, kUint32}});
        writer.data(0, {FitTestWriter::fitTime(utc(2026, 3, 12, 8, 0)), 600'000, 0xFFFFFFFF});
        const ActivityFileResult result = FitReader::read(writer.file(false));
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        QCOMPARE(result.activities.front().start, utc(2026, 3, 12, 7, 50));
        QCOMPARE(result.activities.front().elapsedSeconds, 600);
        QCOMPARE(result.activities.front().distanceMetres, 0.0); // the distance is marked invalid
        QCOMPARE(result.activities.front().averageHeartRate, std::nullopt);
    }

    void recordsWithCompressedTimesBigEndianAndDeveloperFields()
    {
        // No session: the records tell. Their definition is big-endian and carries developer
        // fields; after the first, every record has a compressed timestamp header, and the five
        // bits of its offset roll over several times in the 100 seconds.
        const QDateTime start = utc(2026, 3, 12, 7, 0, 13);
        FitTestWriter writer;
        writeFileId(writer, 0, 4);
        writer.define(1, kRecord, {{253, 4, kUint32}, {0, 4, kSint32}, {1, 4, kSint32}, {5, 4, kUint32}, {3, 1, kUint8}}, true, {3, 1});
        writer.define(2, kRecord, {{0, 4, kSint32}, {1, 4, kSint32}, {5, 4, kUint32}, {3, 1, kUint8}}, true, {2});
        const quint32 first = FitTestWriter::fitTime(start);
        writer.data(1, {first, quint64(semicircles(51.5)), quint64(semicircles(-0.1)), 0, 150});
        for (quint32 i = 1; i <= 100; ++i)
            writer.compressed(2, static_cast<quint8>((first + i) & 0x1F),
                              {quint64(semicircles(51.5 + i * 0.0001)), quint64(semicircles(-0.1)), i * 1112, i % 10 == 0 ? 0xFFu : 160u});
        const QByteArray bytes = writer.file();
        const ActivityFileResult result = FitReader::read(bytes);
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        const Activity& activity = result.activities.front();
        QCOMPARE(activity.start, start);
        QCOMPARE(activity.elapsedSeconds, 100);
        QCOMPARE(activity.distanceMetres, 1112.0);
        // 150 once and 160 ninety times: the invalid 0xFF of every tenth record is left out.
        QCOMPARE(activity.averageHeartRate, std::optional<int>(160));

        // gpsbabel reads the file, byte order, developer fields and all. Only its first time is
        // compared: gpsbabel 1.8 adds a compressed header's five bits to the last full time
        // instead of taking them as the low bits of the time, as the protocol says.
        const ActivityFileResult babel = readByGpsbabel(QStringLiteral("compressed"), bytes);
        QVERIFY2(babel.isRead(), qPrintable(babel.problem));
        QCOMPARE(babel.activities.front().start, start);
        QCOMPARE(babel.activities.front().averageHeartRate, activity.averageHeartRate);
    }

    void recordsWithoutDistanceTakeTheGeodesic()
    {
        FitTestWriter writer;
        writer.define(0, kRecord, {{253, 4, kUint32}, {0, 4, kSint32}, {1, 4, kSint32}});
        const quint32 first = FitTestWriter::fitTime(utc(2026, 3, 12, 7, 0));
        for (quint32 i = 0; i <= 10; ++i)
            writer.data(0, {first + i * 6, quint64(semicircles(51.5 + i * 0.001)), quint64(semicircles(-0.1))});
        writer.data(0, {first + 66, 0x7FFFFFFF, 0x7FFFFFFF}); // a record without a fix
        const ActivityFileResult result = FitReader::read(writer.file());
        QVERIFY2(result.isRead(), qPrintable(result.problem));
        QCOMPARE(result.activities.front().elapsedSeconds, 66);
        QVERIFY(std::abs(result.activities.front().distanceMetres - 1112.6) < 1.0);
    }

    void bytesAfterTheFileAreLeftAlone()
    {
        QByteArray bytes = activityWithSession(utc(2026, 3, 12, 7, 0), 5);
        bytes.append("trailing bytes of another file");
        QVERIFY(FitReader::read(bytes).isRead());
    }
};

QTEST_GUILESS_MAIN(TestFitReader)
#include "tst_fitreader.moc"
