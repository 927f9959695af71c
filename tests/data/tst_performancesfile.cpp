// The performances file: counting, stable indexes, the live-record walk, route use, the copy
// that Save as makes, the untitled path, the directory part of a path and the file type stamp.

#include "data/performancesfile.h"
#include "fixturelogs.h"
#include "platform/cerror.h"
#include "platform/filetype.h"
#include "scratchdirectory.h"
#include "testlog.h"

#include <QtTest>

#include <sys/xattr.h>

namespace {

// Record size in bytes. The tests use it to turn a record index into a file offset, so record 3
// starts at byte 3 * kSize.
constexpr qsizetype kSize = PerformanceRecord::kSize;

// Builds a performance that depends only on n, so a test can rebuild what it wrote and compare
// whole records. The day stays in 1 to 28, which exists in every month; n = 30 gives day 3, month
// 7, year 1990. Dates, times and routes repeat as n grows, but the note "Run n" stays unique and
// tells which record was read.
Performance numbered(std::uint32_t n)
{
    Performance p;
    p.date = Date{static_cast<quint8>(1 + n % 28), static_cast<quint8>(1 + n % 12), static_cast<quint16>(1990 + n % 30)};
    p.routeNumber = static_cast<quint16>(n % 7);
    p.time = ElapsedTime{0, static_cast<quint8>(n % 60), 30};
    p.setNotesText(QStringLiteral("Run %1").arg(n));
    return p;
}

/** A log of `count` numbered performances with the given indexes deleted. */
void writeLog(const QString& path, std::uint32_t count, std::initializer_list<std::uint32_t> deleted = {})
{
    // Records get their indexes in the order they are added, so index i holds numbered(i) and the
    // deleted list can name the same numbers.
    TestLog log;
    for (std::uint32_t i = 0; i < count; ++i)
        log.add(numbered(i));
    log.markDeleted(deleted).writePerformances(path);
}

// Runs the live-record walk over first to end, end excluded, and gathers the indexes it reports.
// The callback returns true each time because false would stop the walk early.
std::vector<std::uint32_t> liveIndexes(const PerformancesFile& file, std::uint32_t first, std::uint32_t end)
{
    std::vector<std::uint32_t> indexes;
    file.forEachLive(first, end, [&indexes](std::uint32_t index, const Performance&) {
        indexes.push_back(index);
        return true;
    });
    return indexes;
}

// Finds out by trying: it sets a one-byte attribute in the user namespace and removes it again, so
// the file is left without the probe. False means the attribute could not be set, whatever the
// cause.
bool fileSystemHasUserAttributes(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::setxattr(name.constData(), "user.korvalo-probe", "1", 1, 0) != 0)
        return false;
    ::removexattr(name.constData(), "user.korvalo-probe");
    return true;
}

} // namespace

// Each test works on real files in a scratch directory and usually checks twice: through the
// PerformancesFile interface and by comparing the raw bytes on disk. Functions ending in _data
// supply the rows for the test of the same name.
class TestPerformancesFile final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countIgnoresAnIncompleteTail();
    void appendReturnsTheNewIndex();
    void deletingKeepsEveryIndex();
    void forEachLiveKeepsToItsBounds_data();
    void forEachLiveKeepsToItsBounds();
    void forEachLiveCrossesBlocksAndStopsWhenAsked();
    void forEachLiveTakesEveryStatusButOneAsLive();
    void usesRouteLooksAtEveryRecordNotDeleted();
    void copyKeepsEveryRecordAtItsIndex();
    void copyLeavesAnIncompleteTailBehind();
    void copyReplacesAnExistingTarget();
    void copyOntoAnOpenFileFailsAndKeepsIt();
    void untitledPath_data();
    void untitledPath();
    void directoryPart_data();
    void directoryPart();
    void openingStampsTheFileType();

private:
    // Made anew by init() and dropped by cleanup() around every test function and every data row,
    // which is why several tests can reuse names such as ten.log and copy.log.
    std::unique_ptr<ScratchDirectory> m_env;
};

void TestPerformancesFile::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
}

void TestPerformancesFile::cleanup()
{
    // Runs after the test function has returned, so its local PerformancesFile objects are already
    // destroyed when the directory goes.
    m_env.reset();
}

void TestPerformancesFile::countIgnoresAnIncompleteTail()
{
    const QByteArray bytes = FixtureLogs::logWithTail().performancesBytes();
    // Guards the fixture itself: five whole records and 50 stray bytes. Without the tail the count
    // below would prove nothing.
    QCOMPARE(bytes.size(), 5 * kSize + 50);
    const QString path = m_env->writeFile(QStringLiteral("tail.log"), bytes);
    PerformancesFile file;
    file.open(path);
    QCOMPARE(file.count(), 5u);
    QCOMPARE(file.read(4).notesText(), QStringLiteral("Run 4"));
    // The walk is asked for indexes up to 10 but ends with the last whole record. Index 1 is
    // absent because the fixture has it deleted.
    QCOMPARE(liveIndexes(file, 0, 10), (std::vector<std::uint32_t>{0, 2, 3, 4}));
    // Opening, counting and reading must neither cut off the tail nor pad it to a full record.
    QCOMPARE(ScratchDirectory::readFile(path), bytes);
}

void TestPerformancesFile::appendReturnsTheNewIndex()
{
    PerformancesFile file;
    // The file does not exist yet, so opening it here also creates it, with a count of 0.
    file.open(m_env->path(QStringLiteral("new.log")));
    QCOMPARE(file.count(), 0u);
    for (std::uint32_t i = 0; i < 4; ++i)
        QCOMPARE(file.append(numbered(i)), i);
    file.markDeleted(1);
    // The slot of deleted record 1 is not reused: the new record goes to the end, at index 4.
    // Reusing the slot would put another performance behind an index that callers may still hold.
    QCOMPARE(file.append(numbered(4)), 4u);
    // Record 1 is read as well, since deleting marks it and leaves its note in place.
    for (std::uint32_t i = 0; i < 5; ++i)
        QCOMPARE(file.read(i).notesText(), QStringLiteral("Run %1").arg(i));
}

void TestPerformancesFile::deletingKeepsEveryIndex()
{
    const QString path = m_env->path(QStringLiteral("ten.log"));
    writeLog(path, 10);
    // Taken before the file is opened, so the comparison at the end covers opening as well as
    // deleting.
    const QByteArray before = ScratchDirectory::readFile(path);
    PerformancesFile file;
    file.open(path);

    file.markDeleted(3);
    QCOMPARE(file.count(), 10u);
    QCOMPARE(QFileInfo(path).size(), 10 * kSize);
    // The record after the deleted one has not moved down to fill the gap.
    QCOMPARE(file.read(4), numbered(4));
    QVERIFY(file.read(3).isDeleted());
    QCOMPARE(liveIndexes(file, 0, file.count()), (std::vector<std::uint32_t>{0, 1, 2, 4, 5, 6, 7, 8, 9}));

    QByteArray expected = before;
    // The status is the first byte of a record, so deleting record 3 may change only the byte at 3
    // * kSize, from 0 to 1. The rest of the file must match to the byte.
    expected[3 * kSize] = 1;
    QCOMPARE(ScratchDirectory::readFile(path), expected);
}

// The rows apply to ten records of which 3 and 7 are deleted. The range is half open, so 2 to 5
// covers 2, 3 and 4 and visits 2 and 4.
void TestPerformancesFile::forEachLiveKeepsToItsBounds_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end");
    QTest::addColumn<std::vector<std::uint32_t>>("visited");

    QTest::newRow("everything") << 0 << 10 << std::vector<std::uint32_t>{0, 1, 2, 4, 5, 6, 8, 9};
    QTest::newRow("a middle range") << 2 << 5 << std::vector<std::uint32_t>{2, 4};
    QTest::newRow("end is not visited") << 0 << 1 << std::vector<std::uint32_t>{0};
    QTest::newRow("empty range") << 5 << 5 << std::vector<std::uint32_t>{};
    QTest::newRow("only deleted ones") << 7 << 8 << std::vector<std::uint32_t>{};
    // An end beyond the count is cut to the count, so 8 to 20 visits 8 and 9 without an error.
    QTest::newRow("end past the file") << 8 << 20 << std::vector<std::uint32_t>{8, 9};
    QTest::newRow("wholly past the file") << 12 << 20 << std::vector<std::uint32_t>{};
    // A reversed range visits nothing. The indexes are unsigned, so a length worked out as 2 - 6
    // would wrap to 4294967292 instead of going negative.
    QTest::newRow("first after end") << 6 << 2 << std::vector<std::uint32_t>{};
}

void TestPerformancesFile::forEachLiveKeepsToItsBounds()
{
    QFETCH(int, first);
    QFETCH(int, end);
    QFETCH(std::vector<std::uint32_t>, visited);

    const QString path = m_env->path(QStringLiteral("ten.log"));
    writeLog(path, 10, {3, 7});
    PerformancesFile file;
    file.open(path);
    QCOMPARE(liveIndexes(file, std::uint32_t(first), std::uint32_t(end)), visited);
}

void TestPerformancesFile::forEachLiveCrossesBlocksAndStopsWhenAsked()
{
    // Two full blocks and a partial one of 100 records, so the walk has to cross two block borders
    // and cope with a short last block.
    constexpr std::uint32_t kRecords = 2 * PerformancesFile::kBlockRecords + 100;
    const QString path = m_env->path(QStringLiteral("big.log"));
    // The deleted pair straddles the first border: the last record of block one and the first of
    // block two. An index that slips when a block begins or ends with a skipped record would show
    // here.
    writeLog(path, kRecords, {PerformancesFile::kBlockRecords - 1, PerformancesFile::kBlockRecords});
    PerformancesFile file;
    file.open(path);

    std::uint32_t expectedIndex = 100;
    std::uint32_t visits = 0;
    // Results are gathered in a flag and checked after the walk, because QVERIFY and QCOMPARE
    // leave a function with a plain return, which a lambda returning bool cannot do.
    bool matches = true;
    file.forEachLive(100, kRecords, [&](std::uint32_t index, const Performance& p) {
        // The two deleted indexes are never reported, so the expectation jumps from kBlockRecords
        // - 1 straight to kBlockRecords + 1.
        if (expectedIndex == PerformancesFile::kBlockRecords - 1)
            expectedIndex += 2;
        matches = matches && index == expectedIndex && p == numbered(index);
        ++expectedIndex;
        ++visits;
        return true;
    });
    QVERIFY(matches);
    // The walk starts at 100 and passes over two deleted records. The count is needed besides the
    // flag, which would also stay true if the walk ended too soon.
    QCOMPARE(visits, kRecords - 100 - 2);

    std::vector<std::uint32_t> seen;
    file.forEachLive(0, kRecords, [&seen](std::uint32_t index, const Performance&) {
        seen.push_back(index);
        // True after the first and second visit, false on the third, so record 2 is still seen and
        // record 3 is not.
        return seen.size() < 3;
    });
    QCOMPARE(seen, (std::vector<std::uint32_t>{0, 1, 2}));
}

void TestPerformancesFile::forEachLiveTakesEveryStatusButOneAsLive()
{
    QByteArray bytes = FixtureLogs::logWithTail().performancesBytes();
    // Records 0 and 2 get status values other than 0 and 1. Both must stay in the walk, while
    // record 1, deleted in the fixture, is the one left out.
    bytes[0 * kSize] = 2;
    bytes[2 * kSize] = '\xFF';
    const QString path = m_env->writeFile(QStringLiteral("status.log"), bytes);
    PerformancesFile file;
    file.open(path);
    QCOMPARE(liveIndexes(file, 0, file.count()), (std::vector<std::uint32_t>{0, 2, 3, 4}));
}

void TestPerformancesFile::usesRouteLooksAtEveryRecordNotDeleted()
{
    TestLog log;
    Performance p = numbered(0);
    // These become records 0 to 3. 300 and 65535 do not fit in one byte, so they show whether both
    // bytes of the route number are compared.
    for (quint16 route : {4, 9, 300, 65535}) {
        p.routeNumber = route;
        log.add(p);
    }
    p.routeNumber = 12;
    p.date.day = 32; // damaged: left out of every list, but kept in the file with its route
    log.add(p);
    log.markDeleted({1}); // the only performance of route 9
    const QString path = log.writePerformances(m_env->path(QStringLiteral("routes.log")));
    PerformancesFile file;
    file.open(path);
    QVERIFY(file.usesRoute(4));
    QVERIFY(!file.usesRoute(9));
    QVERIFY(file.usesRoute(300));
    QVERIFY(file.usesRoute(65535));
    QVERIFY(!file.usesRoute(44)); // 300 is 0x012C: its low byte alone is 44
    // The template began with route 0, but the number was replaced before each record was added,
    // so no record in the file carries it.
    QVERIFY(!file.usesRoute(0));
    // The record with day 32 still counts as a use of its route; only the deleted status takes a
    // record out of this check.
    QVERIFY(file.usesRoute(12));
}

void TestPerformancesFile::copyKeepsEveryRecordAtItsIndex()
{
    const QString source = m_env->path(QStringLiteral("source.log"));
    writeLog(source, 12, {0, 5, 11});
    const QString target = m_env->path(QStringLiteral("copy.log"));
    PerformancesFile file;
    file.open(source);
    file.copyTo(target);

    // Deleted records are copied too. Dropping 0, 5 and 11 would shift the later ones and change
    // their indexes. The bytes are compared before the copy is opened, so opening cannot affect
    // the result.
    QCOMPARE(ScratchDirectory::readFile(target), ScratchDirectory::readFile(source));
    PerformancesFile copy;
    copy.open(target, RecordFile::OpenMode::OpenExisting);
    QCOMPARE(copy.count(), 12u);
    QCOMPARE(liveIndexes(copy, 0, 12), liveIndexes(file, 0, 12));
    // The source object stays open on its own file after the copy and can still be used.
    QCOMPARE(file.count(), 12u);
}

void TestPerformancesFile::copyLeavesAnIncompleteTailBehind()
{
    const QByteArray bytes = FixtureLogs::logWithTail().performancesBytes();
    const QString source = m_env->writeFile(QStringLiteral("tail.log"), bytes);
    const QString target = m_env->path(QStringLiteral("copy.log"));
    PerformancesFile file;
    file.open(source);
    file.copyTo(target);
    // Only the five whole records reach the copy; the 50 stray bytes stay in the source, which is
    // left as it was.
    QCOMPARE(ScratchDirectory::readFile(target), bytes.left(5 * kSize));
    QCOMPARE(ScratchDirectory::readFile(source), bytes);
}

void TestPerformancesFile::copyReplacesAnExistingTarget()
{
    const QString source = m_env->path(QStringLiteral("small.log"));
    writeLog(source, 2);
    const QString target = m_env->path(QStringLiteral("big.log"));
    // The old target is longer than the source, 20 records against 2, so writing over it without
    // shortening it would leave 18 old records behind.
    writeLog(target, 20);
    PerformancesFile file;
    file.open(source);
    file.copyTo(target);
    QCOMPARE(ScratchDirectory::readFile(target), ScratchDirectory::readFile(source));

    PerformancesFile empty;
    empty.open(m_env->path(QStringLiteral("empty.log")));
    // Copying an empty log is valid and must empty the target, not leave the two records from the
    // first copy.
    empty.copyTo(target);
    QCOMPARE(QFileInfo(target).size(), 0);
}

void TestPerformancesFile::copyOntoAnOpenFileFailsAndKeepsIt()
{
    const QString path = m_env->path(QStringLiteral("open.log"));
    writeLog(path, 6, {2});
    const QByteArray before = ScratchDirectory::readFile(path);
    PerformancesFile file;
    file.open(path);

    // The target is the very file being copied. Emptying it before reading would lose the records,
    // so the call has to throw while the file is still whole.
    QVERIFY_THROWS_EXCEPTION(CError, file.copyTo(path));
    QCOMPARE(ScratchDirectory::readFile(path), before);
    // The failed copy leaves the object usable: it is still open, with the same count and readable
    // records.
    QCOMPARE(file.count(), 6u);
    QCOMPARE(file.read(5), numbered(5));

    const QString other = m_env->path(QStringLiteral("other.log"));
    writeLog(other, 3);
    const QByteArray otherBefore = ScratchDirectory::readFile(other);
    PerformancesFile holder;
    // Here the target is held open by a different object, which must live until the copy has been
    // tried. The refusal therefore does not depend on the source and target being the same path.
    holder.open(other);
    QVERIFY_THROWS_EXCEPTION(CError, file.copyTo(other));
    QCOMPARE(ScratchDirectory::readFile(other), otherBefore);
}

void TestPerformancesFile::untitledPath_data()
{
    QTest::addColumn<QByteArray>("tmp");
    // Separates a variable that is set but empty from one that is not set; both rows have an empty
    // value in the first column.
    QTest::addColumn<bool>("tmpSet");
    QTest::addColumn<QString>("expected");

    QTest::newRow("TMP set") << QByteArray("/var/scratch") << true << "/var/scratch/lUntitld";
    // The separator is added without looking at the end of the value, so a trailing one yields a
    // double slash, which the file system reads as one.
    QTest::newRow("TMP with a trailing separator") << QByteArray("/var/scratch/") << true << "/var/scratch//lUntitld";
    QTest::newRow("TMP relative") << QByteArray("here") << true << "here/lUntitld";
    // Without TMP the system's temporary directory serves, never the root directory.
    QTest::newRow("TMP empty") << QByteArray() << true << "<system>/lUntitld";
    QTest::newRow("TMP unset") << QByteArray() << false << "<system>/lUntitld";
}

void TestPerformancesFile::untitledPath()
{
    QFETCH(QByteArray, tmp);
    QFETCH(bool, tmpSet);
    QFETCH(QString, expected);

    // Kept so that the process environment can be put back. A null value means the variable was
    // unset, and an empty one means it was set to nothing.
    const QByteArray oldTmpDir = qgetenv("TMPDIR");
    const QString system = m_env->makeDirectory(QStringLiteral("system-temp"));
    // On Unix QDir::tempPath() follows TMPDIR, so this leads the fallback into the scratch
    // directory and keeps the test out of the real temporary directory.
    qputenv("TMPDIR", system.toLocal8Bit());
    if (tmpSet)
        qputenv("TMP", tmp);
    else
        qunsetenv("TMP");

    const QString path = PerformancesFile::untitledPath();
    // The marker must be replaced while TMPDIR still points at the scratch directory; after it is
    // restored, tempPath() would name another place.
    const QString wanted = QString(expected).replace(QStringLiteral("<system>"), QDir::tempPath());
    // Restored before the first comparison, because a failing QCOMPARE returns at once and would
    // skip it.
    if (oldTmpDir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmpDir);

    QCOMPARE(path, wanted);
    // Only the fallback rows go on to open the file, since the other rows name directories that
    // the test does not create.
    if (!tmpSet || tmp.isEmpty()) {
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(system).absoluteFilePath());
        PerformancesFile file;
        file.open(path);
        QVERIFY(QFile::exists(system + QStringLiteral("/lUntitld")));
    }
}

void TestPerformancesFile::directoryPart_data()
{
    // Slash and backslash both count as separators and the path is cut at the last of either, so
    // a/b\c gives a/b and a\b/c gives a\b. With no separator the answer is the current directory,
    // ".".
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");

    QTest::newRow("a/b/c") << "a/b/c" << "a/b";
    QTest::newRow("no separator") << "c" << ".";
    // The cut leaves an empty string, not "/". Joined again with a separator and the name, it
    // gives /c as before.
    QTest::newRow("only a leading separator") << "/c" << "";
    QTest::newRow("absolute") << "/home/u/logs/2024.log" << "/home/u/logs";
    QTest::newRow("backslashes") << "a\\b\\c" << "a\\b";
    QTest::newRow("backslash after slash") << "a/b\\c" << "a/b";
    QTest::newRow("slash after backslash") << "a\\b/c" << "a\\b";
    QTest::newRow("trailing separator") << "a/b/" << "a/b";
    QTest::newRow("empty") << "" << ".";
}

void TestPerformancesFile::directoryPart()
{
    QFETCH(QString, path);
    QFETCH(QString, directory);
    QCOMPARE(PerformancesFile::directoryPart(path), directory);
}

void TestPerformancesFile::openingStampsTheFileType()
{
    const QString plain = m_env->writeFile(QStringLiteral("plain.txt"), "not a log");
    // The type is kept in an extended attribute, so where the file system refuses those the test
    // is skipped rather than failed.
    if (!fileSystemHasUserAttributes(plain))
        QSKIP("the temporary directory's file system keeps no user attributes");
    QVERIFY(readFileType(plain).isEmpty());
    QVERIFY(!isPerformancesFile(plain));
    // A file that does not exist is answered with false, not with an exception.
    QVERIFY(!isPerformancesFile(m_env->path(QStringLiteral("missing.log"))));

    const QString created = m_env->path(QStringLiteral("created.log"));
    const QString existing = m_env->writeFile(QStringLiteral("existing.log"), QByteArray(3 * kSize, '\0'));
    // The first path is created by opening it and the second already holds three records of zeros.
    // Both must carry the type afterwards.
    for (const QString& path : {created, existing}) {
        PerformancesFile file;
        file.open(path);
        QCOMPARE(readFileType(path), QStringLiteral("application/x-korvalo-performances"));
        QVERIFY(isPerformancesFile(path));
    }
    // The type lives beside the content, so stamping an existing log changes none of its bytes.
    QCOMPARE(ScratchDirectory::readFile(existing), QByteArray(3 * kSize, '\0'));

    PerformancesFile source;
    source.open(created);
    const QString copied = m_env->path(QStringLiteral("copied.log"));
    source.copyTo(copied);
    // The copy has not been opened by anyone, so its type can only come from copyTo() itself.
    QVERIFY(isPerformancesFile(copied));
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestPerformancesFile)
#include "tst_performancesfile.moc"
