// `korvalo` run as a process of its own: what it prints and how it ends for the options that
// need no window, with no display to open one on.

#include "resources/strings.h"

#include <QProcess>
#include <QtTest>

// Starts the built program once for each data row and compares its exit code, standard output and
// standard error with that row. Success goes with code 0 and text on standard output, a misused
// command line with code 2 and text on standard error alone. The display column picks the platform
// plugin the child is told to use. The last test starts no process and reads the string table
// within the test itself.
class TestCommandLine final : public QObject {
    Q_OBJECT

private slots:
    // The printed and complaint columns hold fragments to be found in standard output and standard
    // error; an empty one is not looked for.
    void optionsEndWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("complaint");
        QTest::addColumn<bool>("display");
        // The line end belongs to the fragment, so extra text after the version number on that
        // line makes the search fail.
        const QString version = QStringLiteral("korvalo " KORVALO_VERSION "\n");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("--export-csv LOG [FILE]") << QString() << false;
        QTest::newRow("-h after a log") << QStringList{QStringLiteral("a.prf"), QStringLiteral("-h")} << 0
                                        << QStringLiteral("korvalo --version") << QString() << false;
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0 << version << QString() << false;
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << 0 << version << QString() << false;
        QTest::newRow("an unknown option") << QStringList{QStringLiteral("--frobnicate")} << 2 << QString()
                                           << QStringLiteral("korvalo: Unknown option 'frobnicate'.") << true;
        QTest::newRow("an unknown short option") << QStringList{QStringLiteral("-q"), QStringLiteral("a.prf")} << 2 << QString()
                                                 << QStringLiteral("Unknown option 'q'.") << true;
        QTest::newRow("--export-csv without a log") << QStringList{QStringLiteral("--export-csv")} << 2 << QString()
                                                    << QStringLiteral("usage: korvalo --export-csv LOG [FILE]") << false;
    }

    void optionsEndWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        QFETCH(QString, complaint);
        QFETCH(bool, display);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without a display of any kind an option that tried to open a window would fail. An
        // unknown option is told once the toolkit has taken its own options, so it has one.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), display ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QDir::tempPath());
        process.start(QStringLiteral(KORVALO_PATH), arguments);
        // False after a minute and also when the program could not be started, so a hanging child
        // fails its row instead of blocking the run.
        QVERIFY(process.waitForFinished(60000));
        // Checked before the exit code, which means nothing for a process that crashed.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        if (!printed.isEmpty())
            QVERIFY2(out.contains(printed), qPrintable(out));
        if (!complaint.isEmpty())
            QVERIFY2(err.contains(complaint), qPrintable(err));
        // For --version both sides are false, as something was printed; for --frobnicate both are
        // true, so a complaint must not reach standard output.
        QCOMPARE(out.isEmpty(), exitCode != 0);
    }

    void aboutBoxShowsTheVersionBuilt()
    {
        QCOMPARE(Strings::text(Strings::Version), QStringLiteral("Version: " KORVALO_VERSION));
    }
};

// A core application is enough here, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
