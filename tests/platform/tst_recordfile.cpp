// RecordFile: open modes, counting, positioned reads and writes, exclusive locking within this
// process and against others, and the errors of each, which must name the file and the reason.

#include "errortext.h"
#include "platform/cerror.h"
#include "platform/recordfile.h"
#include "filesizelimit.h"
#include "scratchdirectory.h"

#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Runs RecordFile against real files in a scratch directory and compares the bytes on disk, read
// without going through the object under test, with content built by recordBytes and recordsBytes.
// Errors are collected as text by errorText, and the tests look in it for the path and, where it
// matters, the system's reason. Locking between processes uses a separate probe program, either
// run to its end by probe() or kept alive through its standard input. Each test row gets its own
// directory, so file names repeat freely. Literal sizes in the data rows, such as 117 and 236,
// follow from the 118 set here.
constexpr std::size_t kSize = 118;
using Mode = RecordFile::OpenMode;

/** Record `index` of a test file: status 0, every other byte derived from the index. */
QByteArray recordBytes(int index)
{
    // Byte 0 stays zero, the status of a record that is not deleted.
    QByteArray bytes(kSize, '\0');
    // The remainder plus 1 lies between 1 and 251, so no byte after the status is zero, which
    // findVisitsEveryRecord relies on. Byte 1 of record 2 is (62 + 1) % 251 + 1 = 64. The pattern
    // repeats every 251 records, so records that must be told apart need indexes that do not
    // differ by a multiple of 251.
    for (std::size_t i = 1; i < kSize; ++i)
        bytes[static_cast<qsizetype>(i)] = static_cast<char>((index * 31 + static_cast<int>(i)) % 251 + 1);
    return bytes;
}

// Builds whole file contents: records 0 to count - 1, then tailBytes bytes of 0xAB. A tail shorter
// than kSize stands for an incomplete last record.
QByteArray recordsBytes(int count, int tailBytes = 0)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += recordBytes(i);
    return bytes + QByteArray(tailBytes, '\xAB');
}

// Returns one record by value for use inside QCOMPARE. The buffer must hold a full kSize bytes
// before the call, because read() gets only a bare pointer to it.
QByteArray readRecord(const RecordFile& file, std::uint32_t index)
{
    QByteArray bytes(kSize, '\0');
    file.read(index, bytes.data());
    return bytes;
}

// Taking the text from strerror rather than from a literal keeps the comparisons independent of
// the platform's wording and language.
QString reason(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

/** Runs the probe, which opens `path` in a process of its own; returns its exit code. */
int probe(const QString& path, const QString& mode, const QStringList& extra = {}, QString* output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral(RECORDFILEPROBE_PATH), QStringList{path, mode} + extra);
    // Closing standard input gives the probe end of file, so a probe that waits for input ends
    // instead of blocking the wait below, which has no timeout.
    process.closeWriteChannel();
    // A probe that does not start or that crashes yields -1. The callers compare with 0, 1 or 2,
    // so such a run cannot pass for an expected result.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    // The output is filled in only after a normal exit; with -1 the caller's string keeps its
    // former value.
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return process.exitCode();
}

} // namespace

// Lets the open mode be a column of test data, which Qt stores by meta type. The macro has to
// stand outside any namespace, hence its place after the anonymous one.
Q_DECLARE_METATYPE(RecordFile::OpenMode)

class TestRecordFile final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openModes_data();
    void openModes();
    void createOrReplaceOntoAnOpenFileFailsAndKeepsIt();
    void countIgnoresAnIncompleteTail_data();
    void countIgnoresAnIncompleteTail();
    void appendAndWriteLeaveOtherRecordsAlone();
    void writeAtCountAppendsAndPastCountFails();
    void markDeletedSetsOnlyTheStatusByte();
    void findVisitsEveryRecord();
    void readManyStopsAtTheEnd_data();
    void readManyStopsAtTheEnd();
    void readPastTheEndFails();
    void secondOpenInThisProcessFails_data();
    void secondOpenInThisProcessFails();
    void anotherProcessCannotOpenALockedFile();
    void lockOfAnotherProcessEndsWithIt_data();
    void lockOfAnotherProcessEndsWithIt();
    void openErrorsNameThePathAndReason_data();
    void openErrorsNameThePathAndReason();
    void openWithoutPermissionFails();
    void failedAppendLeavesNoPartialRecord();
    void failedWriteOverRecordsPutsThemBack();
    void useAfterCloseFailsNamingTheFile();
    void readOnlyOpenersShareTheFileAndWritersWait();
    void readOnlyFileRefusesChanges();

private:
    // Owned by the running test row: created in init() and destroyed in cleanup(), so it is null
    // between rows.
    std::unique_ptr<ScratchDirectory> m_env;
};

// Qt Test calls this before each row, not just once per function. If the check fails, the row's
// test body does not run, so the tests may use m_env without testing it.
void TestRecordFile::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
}

// Runs after the test body has returned, when its local RecordFile objects are already destroyed
// and no longer hold files in the directory.
void TestRecordFile::cleanup()
{
    m_env.reset();
}

// Crosses the three modes with a missing and an existing file. An existing file starts with three
// records, so a count of 3 means kept and 0 means emptied. countAfter is not looked at in the row
// that fails to open.
void TestRecordFile::openModes_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("countAfter");

    QTest::newRow("open-or-create creates a missing file") << Mode::OpenOrCreate << false << true << 0;
    QTest::newRow("open-or-create keeps an existing file") << Mode::OpenOrCreate << true << true << 3;
    QTest::newRow("open-existing fails on a missing file") << Mode::OpenExisting << false << false << 0;
    QTest::newRow("open-existing opens an existing file") << Mode::OpenExisting << true << true << 3;
    QTest::newRow("create-or-replace creates a missing file") << Mode::CreateOrReplace << false << true << 0;
    QTest::newRow("create-or-replace empties an existing file") << Mode::CreateOrReplace << true << true << 0;
}

void TestRecordFile::openModes()
{
    QFETCH(Mode, mode);
    QFETCH(bool, exists);
    QFETCH(bool, opens);
    QFETCH(int, countAfter);

    const QString path = m_env->path(QStringLiteral("records.dat"));
    if (exists)
        m_env->writeFile(QStringLiteral("records.dat"), recordsBytes(3));

    RecordFile file(kSize);
    if (!opens) {
        const QString text = errorText([&] { file.open(path, mode); });
        QVERIFY2(text.contains(path) && text.contains(reason(ENOENT)), qPrintable(text));
        QVERIFY(!file.isOpen());
        // A refused open must not leave an empty file behind.
        QVERIFY(!QFile::exists(path));
        return;
    }
    file.open(path, mode);
    QVERIFY(file.isOpen());
    QCOMPARE(file.path(), path);
    QVERIFY(QFile::exists(path));
    QCOMPARE(file.count(), std::uint32_t(countAfter));
    // Record 2 is the last of the three, so reading it back shows that the content survived and
    // not merely the length.
    if (countAfter > 0)
        QCOMPARE(readRecord(file, 2), recordBytes(2));
    file.close();
    QVERIFY(!file.isOpen());
    // Checked after close(), so padding or a header written at any point would show: three records
    // must be exactly 354 bytes.
    QCOMPARE(QFileInfo(path).size(), qint64(countAfter) * qint64(kSize));
}

void TestRecordFile::createOrReplaceOntoAnOpenFileFailsAndKeepsIt()
{
    // Four records and 7 stray bytes make 479 bytes. The tail is there so that even trimming the
    // file to whole records counts as a change.
    const QByteArray original = recordsBytes(4, 7);
    const QString path = m_env->writeFile(QStringLiteral("held.dat"), original);
    RecordFile holder(kSize);
    holder.open(path, Mode::OpenOrCreate);

    RecordFile replacer(kSize);
    // Replacing has to win the lock before it empties the file. In the other order the open would
    // still fail, but the holder's records would be gone.
    const QString text = errorText([&] { replacer.open(path, Mode::CreateOrReplace); });
    QVERIFY2(text.contains(path), qPrintable(text));
    QVERIFY(!replacer.isOpen());
    QCOMPARE(ScratchDirectory::readFile(path), original);

    QString output;
    // Running the probe after the failed open in this process also shows that the failure did not
    // release the holder's lock.
    QCOMPARE(probe(path, QStringLiteral("create-or-replace"), {}, &output), 1);
    QVERIFY2(output.contains(path), qPrintable(output));
    QCOMPARE(ScratchDirectory::readFile(path), original);

    QCOMPARE(holder.count(), 4u);
    QCOMPARE(readRecord(holder, 3), recordBytes(3));
}

// Sizes on both sides of each record boundary. The count is the size divided by 118, rounded down:
// 235 bytes give 1 record with 117 bytes left over.
void TestRecordFile::countIgnoresAnIncompleteTail_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("count");

    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one byte short of a record") << 117 << 0;
    QTest::newRow("one record") << 118 << 1;
    QTest::newRow("one record and a byte") << 119 << 1;
    QTest::newRow("two records less a byte") << 235 << 1;
    QTest::newRow("two records") << 236 << 2;
}

void TestRecordFile::countIgnoresAnIncompleteTail()
{
    QFETCH(int, bytes);
    QFETCH(int, count);

    const QString path = m_env->writeFile(QStringLiteral("tail.dat"), QByteArray(bytes, '\x05'));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting);
    QCOMPARE(file.count(), std::uint32_t(count));
    // The size in bytes includes the incomplete tail that the count leaves out.
    QCOMPARE(file.sizeInBytes(), std::uint64_t(bytes));
}

void TestRecordFile::appendAndWriteLeaveOtherRecordsAlone()
{
    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(5));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting);

    const QByteArray added = recordBytes(100);
    // append() returns the index of the new record, which equals the count before the call: 5,
    // then 6.
    QCOMPARE(file.append(added.constData()), 5u);
    QCOMPARE(file.append(recordBytes(101).constData()), 6u);
    QCOMPARE(file.count(), 7u);

    const QByteArray replacement = recordBytes(200);
    file.write(2, replacement.constData());
    QCOMPARE(file.count(), 7u);

    QByteArray expected = recordsBytes(5);
    // Record 2 occupies bytes 236 to 353; the expected content changes there and at the end,
    // nowhere else.
    expected.replace(2 * kSize, kSize, replacement);
    expected += added + recordBytes(101);
    // The file is still open here, so the changes must be visible to other readers once append()
    // and write() return, not only after close().
    QCOMPARE(ScratchDirectory::readFile(path), expected);
    QCOMPARE(readRecord(file, 5), added);
}

void TestRecordFile::writeAtCountAppendsAndPastCountFails()
{
    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(3));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting);

    // An index equal to the count is the one position past the last record that write() accepts,
    // and it makes the file grow.
    file.write(3, recordBytes(3).constData());
    QCOMPARE(file.count(), 4u);
    QCOMPARE(readRecord(file, 3), recordBytes(3));

    // With four records, index 5 would leave a gap at index 4, so the write is refused and the
    // file stays as it was.
    const QString text = errorText([&] { file.write(5, recordBytes(5).constData()); });
    QVERIFY2(text.contains(path), qPrintable(text));
    QCOMPARE(file.count(), 4u);
    QCOMPARE(ScratchDirectory::readFile(path), recordsBytes(4));
}

void TestRecordFile::markDeletedSetsOnlyTheStatusByte()
{
    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(5, 9));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting);

    file.markDeleted(2);
    QByteArray expected = recordsBytes(5, 9);
    // The status byte of record 2 is at offset 236, and 1 marks it as deleted. The record stays in
    // place, so the count and the later indexes do not change.
    expected[2 * kSize] = 1;
    QCOMPARE(ScratchDirectory::readFile(path), expected);
    QCOMPARE(file.count(), 5u);

    // Index 5 falls on the 9 tail bytes at offset 590. A check against the file size alone would
    // let the mark through and alter the tail; the check has to use the count.
    const QString text = errorText([&] { file.markDeleted(5); });
    QVERIFY2(text.contains(path), qPrintable(text));
    QCOMPARE(ScratchDirectory::readFile(path), expected);
}

void TestRecordFile::findVisitsEveryRecord()
{
    // More records than one batch of the search, with the one sought in the second batch.
    constexpr int kRecords = 5000;
    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(kRecords));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting);
    file.markDeleted(4500);

    // Generated bytes after the status are never zero, so nothing matches until record 4800 is
    // given a zero in byte 5.
    QVERIFY(!file.find([](const char* record) { return record[5] == 0; }));
    QByteArray marked = recordBytes(4800);
    marked[5] = 0;
    file.write(4800, marked.constData());
    QVERIFY(file.find([](const char* record) { return record[5] == 0; }));
    // Only record 4500 has status 1, so this match shows that the search also hands deleted
    // records to the predicate.
    QVERIFY(file.find([](const char* record) { return record[0] == 1; }));

    int visited = 0;
    // The predicate counts its calls and never returns true, so the search cannot stop early and
    // must reach all 5000 records.
    QVERIFY(!file.find([&visited](const char*) { return ++visited < 0; }));
    QCOMPARE(visited, kRecords);
}

// Each file has five whole records. Asking for 10 from index 3 gives 2, records 3 and 4; a 60-byte
// tail is not counted as a record. Starting at or past the end gives 0 and is no error, unlike
// read().
void TestRecordFile::readManyStopsAtTheEnd_data()
{
    QTest::addColumn<int>("tail");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("got");

    QTest::newRow("all") << 0 << 0 << 5 << 5;
    QTest::newRow("more than there are") << 0 << 3 << 10 << 2;
    QTest::newRow("at the end") << 0 << 5 << 1 << 0;
    QTest::newRow("past the end") << 0 << 9 << 3 << 0;
    QTest::newRow("into an incomplete tail") << 60 << 4 << 3 << 1;
    QTest::newRow("only the incomplete tail") << 60 << 5 << 1 << 0;
}

void TestRecordFile::readManyStopsAtTheEnd()
{
    QFETCH(int, tail);
    QFETCH(int, first);
    QFETCH(int, wanted);
    QFETCH(int, got);

    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(5, tail));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting);

    // The buffer has room for the number wanted, not the number expected, since readMany() is told
    // only the former and may fill that much.
    QByteArray buffer(wanted * static_cast<int>(kSize), '\0');
    QCOMPARE(file.readMany(std::uint32_t(first), std::uint32_t(wanted), buffer.data()), std::uint32_t(got));
    for (int i = 0; i < got; ++i)
        QCOMPARE(buffer.mid(i * kSize, kSize), recordBytes(first + i));
}

void TestRecordFile::readPastTheEndFails()
{
    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(2, 40));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting);
    QByteArray buffer(kSize, '\0');
    // Index 2 starts inside the file, but only 40 of its 118 bytes exist. read() must report that
    // rather than return a partly filled buffer.
    const QString text = errorText([&] { file.read(2, buffer.data()); });
    QVERIFY2(text.contains(path), qPrintable(text));
}

void TestRecordFile::secondOpenInThisProcessFails_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("open-or-create") << Mode::OpenOrCreate;
    QTest::newRow("open-existing") << Mode::OpenExisting;
    QTest::newRow("create-or-replace") << Mode::CreateOrReplace;
}

void TestRecordFile::secondOpenInThisProcessFails()
{
    QFETCH(Mode, mode);
    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(3));
    RecordFile first(kSize);
    first.open(path, Mode::OpenExisting);

    RecordFile second(kSize);
    const QString text = errorText([&] { second.open(path, mode); });
    QVERIFY2(text.contains(path), qPrintable(text));
    QVERIFY(!second.isOpen());
    // The refused open must leave the first object fully usable, for writing as well as reading.
    first.append(recordBytes(3).constData());
    QCOMPARE(first.count(), 4u);

    first.close();
    // The same object opens the file once the first has let go, so a failed open must leave no
    // state that blocks a retry. Only isOpen() is checked because create-or-replace empties the
    // file here.
    second.open(path, mode);
    QVERIFY(second.isOpen());
}

void TestRecordFile::anotherProcessCannotOpenALockedFile()
{
    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(3));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting);

    QString output;
    QCOMPARE(probe(path, QStringLiteral("open-existing"), {}, &output), 1);
    QVERIFY2(output.contains(path), qPrintable(output));
    // The probe exits with 1 when the open is refused and 0 when it succeeds. Open-or-create must
    // not get round the lock either.
    QCOMPARE(probe(path, QStringLiteral("open-or-create")), 1);

    file.close();
    QCOMPARE(probe(path, QStringLiteral("open-existing")), 0);
    QCOMPARE(ScratchDirectory::readFile(path), recordsBytes(3));
}

void TestRecordFile::lockOfAnotherProcessEndsWithIt_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("the holder closes the file and ends") << false;
    QTest::newRow("the holder is killed") << true;
}

void TestRecordFile::lockOfAnotherProcessEndsWithIt()
{
    QFETCH(bool, killed);
    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(3));

    QProcess holder;
    holder.start(QStringLiteral(RECORDFILEPROBE_PATH), {path, QStringLiteral("open-existing"), QStringLiteral("hold")});
    // Waits for the probe's line, which it prints once it holds the file; trying the open earlier
    // would race with it. The state check ends the loop if the probe dies first, and the
    // comparison below then fails.
    while (!holder.canReadLine() && holder.state() != QProcess::NotRunning)
        holder.waitForReadyRead(-1);
    QCOMPARE(holder.readLine(), QByteArray("held\n"));

    RecordFile file(kSize);
    QVERIFY(errorText([&] { file.open(path, Mode::OpenOrCreate); }).contains(path));

    // A killed process runs no clean-up code, so that row depends on the system dropping the lock
    // with the process. Otherwise closing its input tells the probe to finish.
    if (killed)
        holder.kill();
    else
        holder.closeWriteChannel();
    // Both ways of ending the holder take effect later, so the lock is certain to be gone only
    // after this wait.
    QVERIFY(holder.waitForFinished(-1));

    file.open(path, Mode::OpenOrCreate);
    QCOMPARE(file.count(), 3u);
}

void TestRecordFile::openErrorsNameThePathAndReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("errorNumber");

    QTest::newRow("missing directory, open-or-create") << "missing/log.dat" << Mode::OpenOrCreate << ENOENT;
    QTest::newRow("missing directory, create-or-replace") << "missing/log.dat" << Mode::CreateOrReplace << ENOENT;
    QTest::newRow("a directory, open-or-create") << "folder" << Mode::OpenOrCreate << EISDIR;
    QTest::newRow("a directory, open-existing") << "folder" << Mode::OpenExisting << EISDIR;
    QTest::newRow("below a file") << "plain/log.dat" << Mode::OpenOrCreate << ENOTDIR;
}

void TestRecordFile::openErrorsNameThePathAndReason()
{
    QFETCH(QString, name);
    QFETCH(Mode, mode);
    QFETCH(int, errorNumber);

    // Both entries are made for each row, whichever it needs: "folder" is opened as if it were a
    // file, and "plain" is a file used as if it were a directory.
    m_env->makeDirectory(QStringLiteral("folder"));
    m_env->writeFile(QStringLiteral("plain"), "x");
    const QString path = m_env->path(name);
    RecordFile file(kSize);
    const QString text = errorText([&] { file.open(path, mode); });
    QVERIFY2(text.contains(path) && text.contains(reason(errorNumber)), qPrintable(text));
    QVERIFY(!file.isOpen());
}

void TestRecordFile::openWithoutPermissionFails()
{
    // The probe gives up root first, since permission bits do not stop root.
    QFile::setPermissions(m_env->root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString path = m_env->writeFile(QStringLiteral("readonly.dat"), recordsBytes(2));
    // The file is readable by everyone but writable by nobody, so the refusal comes from asking
    // for write access.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    QString output;
    const int status = probe(path, QStringLiteral("open-or-create"), {QStringLiteral("unprivileged")}, &output);
    // Status 2 means the probe could not change user, so the permission rule was not tested and
    // the row is skipped.
    if (status == 2)
        QSKIP("could not give up root to test permissions");
    QCOMPARE(status, 1);
    QVERIFY2(output.contains(path) && output.contains(reason(EACCES)), qPrintable(output));
    QCOMPARE(ScratchDirectory::readFile(path), recordsBytes(2));
}

void TestRecordFile::failedAppendLeavesNoPartialRecord()
{
    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(3));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting);

    QString text;
    {
        // Room for 50 bytes of the next record, not the whole of it.
        const FileSizeLimit limit(3 * kSize + 50);
        text = errorText([&] { file.append(recordBytes(3).constData()); });
    }
    QVERIFY2(text.contains(path) && text.contains(reason(EFBIG)), qPrintable(text));
    QCOMPARE(QFileInfo(path).size(), qint64(3 * kSize));
    QCOMPARE(ScratchDirectory::readFile(path), recordsBytes(3));
    QCOMPARE(file.count(), 3u);

    // The index returned is again 3, so the failed attempt used up no position.
    QCOMPARE(file.append(recordBytes(3).constData()), 3u);
    QCOMPARE(ScratchDirectory::readFile(path), recordsBytes(4));
}

void TestRecordFile::failedWriteOverRecordsPutsThemBack()
{
    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(4));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting);

    // Three records from index 2 on: two over existing ones, the third cut off by the limit.
    const QByteArray block = recordBytes(70) + recordBytes(71) + recordBytes(72);
    QString text;
    {
        // The write covers bytes 236 to 589, but the limit is 502: records 2 and 3 are overwritten
        // and 30 bytes of the third go past the old end. Undoing it takes both steps, restoring
        // the old records and cutting the file back to 472 bytes.
        const FileSizeLimit limit(4 * kSize + 30);
        text = errorText([&] { file.writeMany(2, 3, block.constData()); });
    }
    QVERIFY2(text.contains(path) && text.contains(reason(EFBIG)), qPrintable(text));
    QCOMPARE(ScratchDirectory::readFile(path), recordsBytes(4));
}

void TestRecordFile::useAfterCloseFailsNamingTheFile()
{
    const QString path = m_env->writeFile(QStringLiteral("log.dat"), recordsBytes(2));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting);
    file.close();
    QVERIFY(!file.isOpen());
    // path() is empty after close(), yet the errors below still name the file, so the name for
    // messages must outlive the open state.
    QVERIFY(file.path().isEmpty());

    QByteArray buffer(kSize, '\0');
    const QString readText = errorText([&] { file.read(0, buffer.data()); });
    QVERIFY2(readText.contains(path), qPrintable(readText));
    const QString appendText = errorText([&] { file.append(buffer.constData()); });
    QVERIFY2(appendText.contains(path), qPrintable(appendText));
    QCOMPARE(ScratchDirectory::readFile(path), recordsBytes(2));

    RecordFile never(kSize);
    // This object never had a path to name, so the test only asks that an error is raised; the
    // literal is what errorText returns when none is.
    QVERIFY(errorText([&] { never.count(); }) != QLatin1String("<no CError raised>"));
}

void TestRecordFile::readOnlyOpenersShareTheFileAndWritersWait()
{
    const QString path = m_env->writeFile(QStringLiteral("shared.dat"), recordsBytes(3));
    QProcess viewer;
    viewer.start(QStringLiteral(RECORDFILEPROBE_PATH), {path, QStringLiteral("open-existing"), QStringLiteral("hold"), QStringLiteral("read-only")});
    while (!viewer.canReadLine() && viewer.state() != QProcess::NotRunning)
        viewer.waitForReadyRead(-1);
    QCOMPARE(viewer.readLine(), QByteArray("held\n"));

    // Another viewer, in this process or another, shares the file; a writer does not get it.
    RecordFile second(kSize);
    second.open(path, Mode::OpenExisting, RecordFile::Access::ReadOnly);
    QVERIFY(second.isReadOnly());
    QCOMPARE(readRecord(second, 2), recordBytes(2));
    QCOMPARE(probe(path, QStringLiteral("open-existing"), {QStringLiteral("read-only")}), 0);
    // Without the read-only argument the probe opens for writing and is refused while readers hold
    // the file.
    QCOMPARE(probe(path, QStringLiteral("open-existing")), 1);
    RecordFile writer(kSize);
    // A writer is turned away with an error rather than blocked until the readers leave; the
    // caller has to try again, as is done below.
    QVERIFY(errorText([&] { writer.open(path, Mode::OpenExisting); }).contains(path));

    viewer.closeWriteChannel();
    QVERIFY(viewer.waitForFinished(-1));
    // Both readers must be gone before the writer can open the file; one remaining shared lock
    // would be enough to refuse it.
    second.close();
    writer.open(path, Mode::OpenExisting);
    QVERIFY(!writer.isReadOnly());
}

void TestRecordFile::readOnlyFileRefusesChanges()
{
    const QString path = m_env->writeFile(QStringLiteral("view.dat"), recordsBytes(3));
    RecordFile file(kSize);
    file.open(path, Mode::OpenExisting, RecordFile::Access::ReadOnly);
    // The lambdas below hold this by reference, so it has to outlive the loop.
    const QByteArray record = recordBytes(9);
    for (const auto& change : std::initializer_list<std::function<void()>>{
             [&] { file.write(0, record.constData()); }, [&] { file.append(record.constData()); }, [&] { file.markDeleted(1); },
             [&] { file.writeMany(0, 1, record.constData()); }}) {
        const QString text = errorText(change);
        QVERIFY2(text.contains(path) && text.contains(QLatin1String("read-only")), qPrintable(text));
    }
    QCOMPARE(ScratchDirectory::readFile(path), recordsBytes(3));
    // Replacing always changes the file, and open-or-create on a missing file would have to make
    // one, so neither fits read-only access.
    QVERIFY_THROWS_EXCEPTION(CError, RecordFile(kSize).open(path, Mode::CreateOrReplace, RecordFile::Access::ReadOnly));
    QVERIFY_THROWS_EXCEPTION(CError, RecordFile(kSize).open(m_env->path(QStringLiteral("missing.dat")), Mode::OpenOrCreate, RecordFile::Access::ReadOnly));
}

// No test needs a window system, so a core application is enough. The class with Q_OBJECT is
// defined in this source file, which is why its generated moc code is included below.
QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
