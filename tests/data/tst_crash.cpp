// A child process adds, edits and deletes performances in a loop and says which steps are
// stored; it is killed with SIGKILL at random moments. After each kill the log must hold exactly
// the acknowledged steps, or those and the one in flight: never a torn record, never a lost one.
// KORVALO_CRASH_KILLS sets the number of kills (5 by default; `make crashtest` runs more).

#include "crashscript.h"
#include "scratchdirectory.h"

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

} // namespace

class TestCrash final : public QObject {
    Q_OBJECT

private slots:
    void killedSavesLoseNothingAcknowledged();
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

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
