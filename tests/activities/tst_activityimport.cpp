// `korvalo --import-activities LOG PATH...`: a season of files from one folder goes in, a second
// import adds nothing, an unreadable file makes the status 1 without stopping the others, a disk
// that fills stores none of the import, and a log that Korvalo holds open is left alone. The last
// case runs the program itself.

#include "activitytestkit.h"
#include "filesizelimit.h"
#include "scratchdirectory.h"

#include "data/activityimportcommand.h"
#include "data/logstore.h"
#include "data/routerecord.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTextStream>

using namespace ActivityTestKit;

namespace {

// The status begins at -1, so a run that never set it cannot pass for the 0 of a success.
struct CommandRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the command inside the test process, with both of its output streams gathered into strings.
// The streams buffer what they are given, so they are flushed before the strings are handed back.
CommandRun runImport(const QString& log, const QStringList& paths)
{
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = ActivityImportCommand::run(log, paths, DistanceUnit::Kilometres, out, err);
    out.flush();
    err.flush();
    return run;
}

/** The live performances of the log at `path`: "date route h:mm:ss bpm" each. */
QStringList performancesOf(const QString& path)
{
    LogStore store;
    store.openExisting(path);
    return performanceLines(store);
}

} // namespace

// The cases share one log and run in the order they are declared. The fresh files of the later
// cases have start days of their own in May, so none of them is skipped as already in the log, and
// the 5 km ones count on the Canal route made in initTestCase.
class TestActivityImport final : public QObject {
    Q_OBJECT

private:
    ScratchDirectory m_scratch{ScratchDirectory::Start::InStartDirectory};
    QString m_log;
    QString m_season;

private slots:
    void initTestCase()
    {
        // The FIT and TCX files are converted from GPX, so without the tool there is no season to
        // import. A failure in initTestCase keeps the cases from running at all.
        QVERIFY2(hasGpsbabel(), "gpsbabel is not installed: tools/install-deps installs it");
        QVERIFY(QDir(m_scratch.path(QStringLiteral("log"))).mkpath(QStringLiteral(".")));
        m_log = m_scratch.path(QStringLiteral("log/training.prf"));
        {
            // The block closes this store before a case imports: the command refuses a log that is
            // still open.
            LogStore store;
            store.loadNamed(m_log);
            RouteRecord canal;
            canal.setNameText(QStringLiteral("Canal"));
            // The runs of about 5 km go onto this route, and those of about 8 km are too far from
            // it and need a new one.
            canal.distance = 5.0f;
            QCOMPARE(store.saveRoute(canal, std::nullopt).outcome, LogStore::RouteSave::Outcome::Saved);
        }
        QDir::setCurrent(m_scratch.startDirectory());
        // A season: three runs of 5 km (GPX, and FIT and TCX by gpsbabel), two of 8 km, one
        // late in the evening here that is the next day in UTC, and a file that is no activity.
        QVERIFY(QDir(m_scratch.startDirectory()).mkpath(QStringLiteral("season/watch")));
        m_season = QStringLiteral("season"); // relative to the start directory, as a user types it
        const QString folder = m_scratch.startDirectory() + QStringLiteral("/season");
        // 451 points are 450 steps: at 4 seconds each that is 1800 s, or 0:30:00, and at 0.0001
        // degrees of latitude each it is 0.045 degrees, a little over 5 km. The 17:00 in UTC is
        // listed as 12:00, since local time in this test is five hours behind.
        writeIn(m_scratch, QStringLiteral("start/season/a.gpx"), gpx(northwardRun(utc(2026, 4, 1, 17, 0), 451, 51.5, -0.1, 0.0001, 4, 150)));
        const QString b = writeIn(m_scratch, QStringLiteral("b.gpx"), gpx(northwardRun(utc(2026, 4, 3, 17, 0), 451, 51.5, -0.1, 0.0001, 5)));
        // The converted files go into a subfolder, so the import has to go down into folders to
        // find them. This run has 5 seconds a step: 450 steps make 2250 s, or 0:37:30.
        QCOMPARE(convertGpx(b, QStringLiteral("garmin_fit"), folder + QStringLiteral("/watch/b.fit")), QString());
        const QString c = writeIn(m_scratch, QStringLiteral("c.gpx"), gpx(northwardRun(utc(2026, 4, 5, 17, 0), 451, 51.5, -0.1, 0.0001, 4, 160)));
        QCOMPARE(convertGpx(c, QStringLiteral("gtrnctr,course=0"), folder + QStringLiteral("/watch/c.tcx")), QString());
        // 720 steps of 4 seconds make 2880 s, or 0:48:00, over 0.072 degrees, about 8 km.
        writeIn(m_scratch, QStringLiteral("start/season/d.gpx"), gpx(northwardRun(utc(2026, 4, 7, 17, 0), 721, 51.5, -0.1, 0.0001, 4)));
        // 02:00 UTC on 10 April is 21:00 on 9 April local time.
        writeIn(m_scratch, QStringLiteral("start/season/e.gpx"),
                gpx(northwardRun(utc(2026, 4, 10, 2, 0), 721, 51.5, -0.1, 0.0001, 4), QStringLiteral("Night run")));
        writeIn(m_scratch, QStringLiteral("start/season/notes.txt"), "not read: not an activity file");
    }

    void aSeasonGoesInOnceAndOnlyOnce()
    {
        const CommandRun first = runImport(m_log, {m_season});
        QVERIFY2(first.status == 0, qPrintable(first.out + first.err));
        QCOMPARE(first.err, QString());
        const QStringList lines = first.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Five activities and the closing total; notes.txt gets no line.
        QCOMPARE(lines.size(), 6);
        QVERIFY2(lines[0].endsWith(QStringLiteral("a.gpx: 1 Apr 2026 12:00, 0:30:00, 5.01 km, 152 bpm: onto Canal")), qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith(QStringLiteral("d.gpx: 7 Apr 2026 12:00, 0:48:00, 8.01 km: onto a new route, Run 7 Apr 2026")),
                 qPrintable(lines[1]));
        // The night run shares the new route, and is dated by the local evening it started in.
        QVERIFY2(lines[2].contains(QStringLiteral("e.gpx: 9 Apr 2026 21:00")) && lines[2].endsWith(QStringLiteral(": onto a new route, Run 7 Apr 2026")),
                 qPrintable(lines[2]));
        // The files lying directly in the folder come first, then those in its subfolder, so 3
        // April follows 9 April.
        QVERIFY2(lines[3].endsWith(QStringLiteral("watch/b.fit: 3 Apr 2026 12:00, 0:37:30, 5.01 km: onto Canal")), qPrintable(lines[3]));
        // Two performances went onto the new route, yet it counts once.
        QCOMPARE(lines[5], QStringLiteral("5 performances imported, 1 new route, 0 skipped"));
        // The log keeps the order of the import, not of the dates. Times are in seconds here, and
        // a run without a heart rate has 0.
        const QStringList expected = {QStringLiteral("2026-04-01 Canal 1800 152"), QStringLiteral("2026-04-07 Run 7 Apr 2026 2880 0"),
                                      QStringLiteral("2026-04-09 Run 7 Apr 2026 2880 0"), QStringLiteral("2026-04-03 Canal 2250 0"),
                                      QStringLiteral("2026-04-05 Canal 1800 162")};
        QCOMPARE(performancesOf(m_log), expected);

        // Opening a log enters its folder; the program would start afresh where the user is.
        QDir::setCurrent(m_scratch.startDirectory());
        const CommandRun second = runImport(m_log, {m_season});
        // Skipping what the log already has is no failure, so the status stays 0.
        QVERIFY2(second.status == 0, qPrintable(second.out + second.err));
        QVERIFY2(second.out.endsWith(QStringLiteral("0 performances imported, 0 new routes, 5 skipped\n")), qPrintable(second.out));
        QCOMPARE(second.out.count(QStringLiteral("skipped: already in the log")), 5);
        QCOMPARE(performancesOf(m_log), expected);
    }

    void anUnreadFileDoesNotStopTheOthers()
    {
        QByteArray damaged = readFile(m_scratch.startDirectory() + QStringLiteral("/season/watch/b.fit"));
        // Flipping one bit changes the byte whatever it held, so the file no longer agrees with
        // its checksum.
        damaged[100] = static_cast<char>(damaged[100] ^ 0x10);
        const QString damagedPath = writeIn(m_scratch, QStringLiteral("damaged.fit"), damaged);
        const QString fresh = writeIn(m_scratch, QStringLiteral("f.gpx"), gpx(northwardRun(utc(2026, 5, 1, 17, 0), 451, 51.5, -0.1, 0.0001, 4)));
        // The damaged file is named first, so the count of one performance shows that the import
        // went on after it.
        const CommandRun run = runImport(m_log, {damagedPath, fresh});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.out.startsWith(damagedPath + QStringLiteral(": not read: FIT file damaged: checksum\n")), qPrintable(run.out));
        QVERIFY2(run.out.endsWith(QStringLiteral("1 performance imported, 0 new routes, 0 skipped; 1 file not read\n")), qPrintable(run.out));
    }

    void aFullDiskStoresNoneOfTheImport()
    {
        const QString routes = m_scratch.path(QStringLiteral("log/routes.dat"));
        const QByteArray logBefore = readFile(m_log);
        const QByteArray routesBefore = readFile(routes);
        // One onto Canal, one onto a new route; the log has room for one record only.
        const QString canal = writeIn(m_scratch, QStringLiteral("i.gpx"), gpx(northwardRun(utc(2026, 5, 4, 17, 0), 451, 51.5, -0.1, 0.0001, 4)));
        // 900 steps cover 0.09 degrees, about 10 km, which fits neither the 5 km nor the 8 km
        // route. The import therefore needs a new route as well as a second record.
        const QString longer = writeIn(m_scratch, QStringLiteral("j.gpx"), gpx(northwardRun(utc(2026, 5, 5, 17, 0), 901, 51.5, -0.1, 0.0001, 4)));
        CommandRun run;
        {
            // The limit lives in this block alone, around the import.
            const FileSizeLimit limit(static_cast<rlim_t>(logBefore.size() + PerformanceRecord::kSize));
            run = runImport(m_log, {canal, longer});
        }
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("File too large")), qPrintable(run.err));
        // Both files are compared byte for byte: the record that had room must be gone too, and so
        // must the new route.
        QCOMPARE(readFile(m_log), logBefore);
        QCOMPARE(readFile(routes), routesBefore);
    }

    void aLogOpenInKorvaloIsLeftAlone()
    {
        // The list is read before the second store takes the log, because performancesOf opens the
        // log itself.
        const QStringList before = performancesOf(m_log);
        LogStore running;
        running.openExisting(m_log);
        const QString fresh = writeIn(m_scratch, QStringLiteral("g.gpx"), gpx(northwardRun(utc(2026, 5, 2, 17, 0), 451, 51.5, -0.1, 0.0001, 4)));
        const CommandRun run = runImport(m_log, {fresh});
        QCOMPARE(run.status, 1);
        // Nothing on the output means that the refusal came before a file was reported on.
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(QStringLiteral("is open in Korvalo")), qPrintable(run.err));
        // The log has to be let go before performancesOf can open it again.
        running.closeDiscardingUntitled();
        QCOMPARE(performancesOf(m_log), before);
    }

    void theProgramTakesTheCommand()
    {
        const QString fresh = writeIn(m_scratch, QStringLiteral("h.gpx"), gpx(northwardRun(utc(2026, 5, 3, 17, 0), 451, 51.5, -0.1, 0.0001, 4)));
        QProcess program;
        program.setWorkingDirectory(m_scratch.startDirectory());
        // The last path names a file that was never made: the status must be 1 although h.gpx goes
        // in.
        program.start(QStringLiteral(KORVALO_PATH), {QStringLiteral("--import-activities"), m_log, fresh, m_scratch.path(QStringLiteral("none.gpx"))});
        // The wait returns false if the program has not ended within 60 seconds, so a hang fails
        // the case instead of blocking it.
        QVERIFY(program.waitForFinished(60'000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(out.contains(QStringLiteral("h.gpx: 3 May 2026 12:00, 0:30:00, 5.01 km: onto Canal\n")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("none.gpx: not read: could not be opened")), qPrintable(out));

        // A log without a path to import is wrong usage, which has status 2 to tell it from the 1
        // of a file that could not be read.
        QProcess usage;
        usage.start(QStringLiteral(KORVALO_PATH), {QStringLiteral("--import-activities"), m_log});
        QVERIFY(usage.waitForFinished(60'000));
        QCOMPARE(usage.exitCode(), 2);
        QVERIFY(usage.readAllStandardError().startsWith("usage: korvalo --import-activities LOG PATH..."));
    }
};

// The cases need no widgets, so this main makes a QCoreApplication and runs without a display.
QTEST_GUILESS_MAIN(TestActivityImport)
#include "tst_activityimport.moc"
