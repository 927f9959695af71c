// A child process adds, edits and deletes performances in a loop and says which steps are
// stored; it is killed with SIGKILL at random moments. After each kill the log must hold exactly
// the acknowledged steps, or those and the one in flight: never a torn record, never a lost one.
// Another child imports a CSV file of many lines and new routes and is killed while it stores
// them: after the next start of the program the log and the routes file hold all of the import
// or none of it. The test starts no thread of its own once it has started a child: under
// ThreadSanitizer a process that does is ended.
// KORVALO_CRASH_KILLS sets the number of kills of each (5 by default; `make crashtest` runs more).

#include "crashscript.h"
#include "data/importintent.h"
#include "data/routesfile.h"
#include "importlines.h"
#include "scratchdirectory.h"
#include "testlog.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

QByteArray joined(const std::vector<QByteArray>& records)
{
    QByteArray bytes;
    for (const QByteArray& record : records)
        bytes += record;
    return bytes;
}

int killsWanted()
{
    bool ok = false;
    const int kills = qEnvironmentVariableIntValue("KORVALO_CRASH_KILLS", &ok);
    return ok && kills > 0 ? kills : 5;
}

/** How many "ack N" lines `output` holds; they must count up from 1. */
int acknowledged(const QByteArray& output)
{
    int acks = 0;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.startsWith("ack "))
            continue;
        if (line.mid(4).toInt() != acks + 1)
            return -1;
        ++acks;
    }
    return acks;
}

constexpr int kImportLines = 20000;
constexpr int kOldRoutes = 3;
constexpr int kNewRoutes = 25;

/** A log of 40 records, every fifth one deleted, and a routes file of kOldRoutes routes. */
void writeStartingLog(const QString& log)
{
    TestLog start;
    for (int i = 0; i < 40; ++i)
        start.add({.date = Date{static_cast<quint8>(1 + i % 28), 1, 2025},
                   .route = static_cast<quint16>(i % kOldRoutes),
                   .time = ElapsedTime{0, static_cast<quint8>(20 + i % 30), 0},
                   .status = static_cast<quint8>(i % 5 == 4 ? PerformanceRecord::kDeleted : 0)});
    for (int i = 0; i < kOldRoutes; ++i)
        start.addRoute({.name = QStringLiteral("Old %1").arg(i), .distance = 5.0f + static_cast<float>(i)});
    start.write(log);
}

/** kImportLines lines over the old routes and kNewRoutes new ones. */
QByteArray importLines()
{
    QStringList routes;
    for (int i = 0; i < kOldRoutes; ++i)
        routes << QStringLiteral("Old %1").arg(i);
    for (int i = 0; i < kNewRoutes; ++i)
        routes << QStringLiteral("New %1").arg(i);
    return ImportLines::csv(kImportLines, routes);
}

/** The records of `bytes` that a reader counts, one who knows the record size and the status byte only. */
QList<QByteArray> liveRecords(const QByteArray& bytes, qsizetype recordSize)
{
    QList<QByteArray> live;
    for (qsizetype at = 0; at + recordSize <= bytes.size(); at += recordSize) {
        if (static_cast<unsigned char>(bytes[at]) != 1)
            live << bytes.mid(at, recordSize);
    }
    return live;
}

/** The bytes of a log and of its routes file. */
struct LogFiles {
    QByteArray log;
    QByteArray routes;

    static LogFiles read(const QString& directory)
    {
        return {ScratchDirectory::readFile(directory + QStringLiteral("/training.log")),
                ScratchDirectory::readFile(directory + QStringLiteral("/routes.dat"))};
    }
    /** Whether a reader that knows nothing of the intent record sees what it sees in `other`. */
    bool looksLike(const LogFiles& other) const
    {
        return liveRecords(log, PerformanceRecord::kSize) == liveRecords(other.log, PerformanceRecord::kSize)
            && liveRecords(routes, RouteLayout::kSize) == liveRecords(other.routes, RouteLayout::kSize);
    }
    friend bool operator==(const LogFiles&, const LogFiles&) = default;
};

/** Starts the importing child on the log of `directory` and waits until it has read and checked every line. */
void startImport(QProcess& child, const QString& directory, const QString& csv)
{
    child.start(QStringLiteral(CRASHCHILD_PATH), {QStringLiteral("import"), directory + QStringLiteral("/training.log"), csv});
    QByteArray output;
    while (!output.contains("storing\n") && child.state() != QProcess::NotRunning && child.waitForReadyRead(10000))
        output += child.readAllStandardOutput();
}

} // namespace

class TestCrash final : public QObject {
    Q_OBJECT

private slots:
    void killedSavesLoseNothingAcknowledged();
    void killedImportStoresAllOrNothing();
};

void TestCrash::killedSavesLoseNothingAcknowledged()
{
    ScratchDirectory env;
    QVERIFY(env.isValid());
    env.makeDirectory(QStringLiteral("logs"));
    const int kills = killsWanted();
    const quint32 firstSeed = QRandomGenerator::global()->generate();
    QRandomGenerator delays(firstSeed);
    int totalAcks = 0;

    for (int kill = 0; kill < kills; ++kill) {
        const quint32 seed = firstSeed + static_cast<quint32>(kill);
        const QString log = env.path(QStringLiteral("logs/crash-%1.log").arg(kill));
        QProcess child;
        child.start(QStringLiteral(CRASHCHILD_PATH), {log, QString::number(seed)});
        QVERIFY(child.waitForStarted());
        while (!child.canReadLine() && child.state() == QProcess::Running)
            child.waitForReadyRead(1000);
        QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
        QThread::usleep(delays.bounded(1u, 60000u));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());

        const int acks = acknowledged(child.readAllStandardOutput());
        QVERIFY2(acks >= 0, "the acknowledgements did not count up");
        totalAcks += acks;
        const QByteArray stored = ScratchDirectory::readFile(log);

        CrashScript script(seed);
        std::vector<QByteArray> records;
        for (int step = 0; step < acks; ++step)
            CrashScript::apply(script.next(static_cast<std::uint32_t>(records.size())), records);
        const QByteArray acknowledgedState = joined(records);
        CrashScript::apply(script.next(static_cast<std::uint32_t>(records.size())), records);
        const QByteArray withStepInFlight = joined(records);
        QVERIFY2(stored == acknowledgedState || stored == withStepInFlight,
                 qPrintable(QStringLiteral("kill %1 (seed %2) after %3 acknowledged steps: the log holds %4 bytes, "
                                           "%5 acknowledged or %6 with the step in flight")
                                .arg(kill).arg(seed).arg(acks).arg(stored.size()).arg(acknowledgedState.size())
                                .arg(withStepInFlight.size())));
    }
    qInfo("%d kills after %d acknowledged steps in all, first seed %u", kills, totalAcks, firstSeed);
}

void TestCrash::killedImportStoresAllOrNothing()
{
    ScratchDirectory env;
    QVERIFY(env.isValid());
    const QString csv = env.writeFile(QStringLiteral("import.csv"), importLines());
    const auto freshLog = [&env](const QString& name) {
        const QString directory = env.makeDirectory(name);
        writeStartingLog(directory + QStringLiteral("/training.log"));
        return directory;
    };
    const LogFiles none = LogFiles::read(freshLog(QStringLiteral("none")));

    // One import runs to its end: what the files hold then is all of it, and how long storing
    // took sets the span in which the kills come.
    const QString wholeDirectory = freshLog(QStringLiteral("whole"));
    QProcess whole;
    startImport(whole, wholeDirectory, csv);
    QElapsedTimer storing;
    storing.start();
    QVERIFY(whole.waitForFinished(60000));
    const quint64 span = std::max<quint64>(1000, static_cast<quint64>(storing.nsecsElapsed() / 1000) * 5 / 4);
    QVERIFY2(whole.exitCode() == 0, whole.readAllStandardError().constData());
    QVERIFY(whole.readAllStandardOutput().contains("imported " + QByteArray::number(kImportLines)));
    const LogFiles all = LogFiles::read(wholeDirectory);
    QCOMPARE(liveRecords(all.routes, RouteLayout::kSize).size(), kOldRoutes + kNewRoutes);

    const int kills = killsWanted();
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator delays(seed);
    int committedAtKill = 0;
    int pendingAtKill = 0;
    int foundWhole = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const QString directory = freshLog(QStringLiteral("import-%1").arg(kill));
        QProcess child;
        startImport(child, directory, csv);
        QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
        QThread::usleep(delays.bounded(span));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());

        const QString intentPath = ImportIntent::pathFor(directory + QStringLiteral("/training.log"));
        const std::optional<ImportIntent> intent = ImportIntent::read(intentPath);
        const LogFiles killed = LogFiles::read(directory);
        const QString where = QStringLiteral("kill %1 of seed %2").arg(kill).arg(seed);
        // Until the next open only a kill in the last step, after the commit, may show a reader part of the import.
        if (!intent)
            QVERIFY2(killed.looksLike(none) || killed.looksLike(all), qPrintable(where + QStringLiteral(": part of the import counts")));
        else if (intent->state == ImportIntent::State::Pending)
            QVERIFY2(killed.looksLike(none), qPrintable(where + QStringLiteral(": part of an import not committed counts")));
        committedAtKill += intent && intent->state == ImportIntent::State::Committed;
        pendingAtKill += intent && intent->state == ImportIntent::State::Pending;

        // The next start of the program after the crash.
        QProcess reopened;
        reopened.start(QStringLiteral(CRASHCHILD_PATH), {QStringLiteral("open"), directory + QStringLiteral("/training.log")});
        QVERIFY(reopened.waitForFinished(60000));
        QVERIFY2(reopened.exitCode() == 0, reopened.readAllStandardError().constData());
        const LogFiles after = LogFiles::read(directory);
        QVERIFY2(after == none || after == all, qPrintable(where + QStringLiteral(": after the next open the files hold part of the import")));
        const QByteArray opened = reopened.readAllStandardOutput();
        QVERIFY2(opened.startsWith("routes " + QByteArray::number(after == all ? kOldRoutes + kNewRoutes : kOldRoutes) + '\n'),
                 opened.constData());
        QVERIFY(!QFile::exists(intentPath));
        foundWhole += after == all;
    }
    qInfo("%d kills of an import of %d lines in %llu us: %d found whole after the next open, %d with a pending and %d with a "
          "committed intent record; seed %u",
          kills, kImportLines, static_cast<unsigned long long>(span), foundWhole, pendingAtKill, committedAtKill, seed);
}

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
