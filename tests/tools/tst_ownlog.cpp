// The scripts behind `make run` and `make test`: where the user's own log lives, and the check that
// building, running and testing leave the source tree as they found it.

#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

namespace {

// KORVALO_TOOLS_DIR has to be defined as a string literal when this is compiled, since
// QStringLiteral takes nothing else.
const QString kToolsDir = QStringLiteral(KORVALO_TOOLS_DIR);

struct Run {
    // Stays -1 when the script did not start or finish. The tests expect 0 or 1, so such a run
    // fails their comparison.
    int exitCode = -1;
    QString output;
};

// Starts the script directly, without a shell, and waits for it. Only standard output is returned;
// what the script prints to standard error is not part of `output`.
Run runScript(const QString& script, const QStringList& arguments, const QProcessEnvironment& environment,
              const QString& workingDirectory = QString())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(script, arguments);
    // Waits up to a minute; a script that cannot be started also ends here, with the default Run.
    if (!process.waitForFinished(60000))
        return {};
    // Trimming takes off the newline that ends the printed path, so it can be compared as a whole.
    return {.exitCode = process.exitCode(), .output = QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

// True only if git ran to its end within a minute and exited with 0. It inherits the test's own
// environment.
bool runGit(const QString& directory, const QStringList& arguments)
{
    QProcess git;
    git.setWorkingDirectory(directory);
    git.start(QStringLiteral("git"), arguments);
    return git.waitForFinished(60000) && git.exitCode() == 0;
}

} // namespace

// Each row of both tests builds its own temporary folder, removed when the row ends, so rows can
// run alone or in any order.
class TestOwnLog final : public QObject {
    Q_OBJECT

private slots:
    void ownLogFollowsTheDataHome_data()
    {
        // "@" stands for a scratch folder; HOME is @/home.
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("expectedFolder");
        QTest::newRow("set") << QStringLiteral("@/data") << QStringLiteral("@/data/korvalo");
        QTest::newRow("unset") << QString() << QStringLiteral("@/home/.local/share/korvalo");
        QTest::newRow("relative, so ignored") << QStringLiteral("rel/data") << QStringLiteral("@/home/.local/share/korvalo");
    }

    void ownLogFollowsTheDataHome()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, expectedFolder);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // Starts from the real environment so that the script still finds its commands through
        // PATH. HOME is then redirected, which keeps the user's own data folder out of the test.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), scratch.filePath(QStringLiteral("home")));
        // A value set on the developer's machine would otherwise leak into the "unset" row.
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        // For a scratch folder /tmp/x, "@/data" becomes /tmp/x/data. "rel/data" has no "@" and is
        // passed on as it stands.
        if (!dataHome.isEmpty())
            environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.replace(u'@', scratch.path()));
        const QString folder = expectedFolder.replace(u'@', scratch.path());

        // Running in the scratch folder gives a relative data home a known place to land: had the
        // script used "rel/data", the folder "rel" would appear here, which the last check rules
        // out.
        const Run run = runScript(kToolsDir + QStringLiteral("/own-log"), {}, environment, scratch.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, folder + QStringLiteral("/training.prf"));
        // The folder is made so the program can create the log and its routes.dat there.
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        QVERIFY(!QDir(scratch.filePath(QStringLiteral("rel"))).exists());
    }

    void treeUnchangedFailsOnAWriteIntoTheCheckout_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("expectedExit");
        // Exit 0 is expected only when the command succeeds and git would see no new change; a
        // failing command and a changed tree both give 1.
        QTest::newRow("writes nothing") << QStringLiteral("true") << 0;
        QTest::newRow("fails itself") << QStringLiteral("false") << 1;
        QTest::newRow("writes a new file") << QStringLiteral("touch routes.dat") << 1;
        QTest::newRow("changes a tracked file") << QStringLiteral("echo x >> tracked.txt") << 1;
        // The same file name as in the row that must fail, but under build/, which the checkout's
        // .gitignore covers.
        QTest::newRow("writes under an ignored folder") << QStringLiteral("mkdir -p build && touch build/routes.dat") << 0;
    }

    void treeUnchangedFailsOnAWriteIntoTheCheckout()
    {
        QFETCH(QString, command);
        QFETCH(int, expectedExit);
        QTemporaryDir checkout;
        QVERIFY(checkout.isValid());
        // QFile::copy does not create folders, so tools/ has to exist before the script is copied.
        QVERIFY(QDir(checkout.path()).mkpath(QStringLiteral("tools")));
        const QString script = checkout.filePath(QStringLiteral("tools/tree-unchanged"));
        // The copy keeps the permissions of the original, so it can be started like it. It is made
        // before the commit and thus belongs to the tracked files.
        QVERIFY(QFile::copy(kToolsDir + QStringLiteral("/tree-unchanged"), script));
        QFile tracked(checkout.filePath(QStringLiteral("tracked.txt")));
        QVERIFY(tracked.open(QIODevice::WriteOnly));
        tracked.write("kept\n");
        tracked.close();
        QFile ignore(checkout.filePath(QStringLiteral(".gitignore")));
        QVERIFY(ignore.open(QIODevice::WriteOnly));
        // The leading slash ties the pattern to the top of the checkout and the trailing one to
        // folders, so build/ matches and routes.dat does not.
        ignore.write("/build*/\n");
        ignore.close();
        QVERIFY(runGit(checkout.path(), {QStringLiteral("init"), QStringLiteral("-q")}));
        QVERIFY(runGit(checkout.path(), {QStringLiteral("add"), QStringLiteral(".")}));
        // The identity is given on the command line because a commit fails where git has none
        // configured.
        QVERIFY(runGit(checkout.path(), {QStringLiteral("-c"), QStringLiteral("user.name=t"), QStringLiteral("-c"),
                                         QStringLiteral("user.email=t@t"), QStringLiteral("commit"), QStringLiteral("-qm"),
                                         QStringLiteral("start")}));
        // A change that was there before the command is not the command's doing.
        QFile untracked(checkout.filePath(QStringLiteral("notes.txt")));
        // Opening creates the empty file after the commit, so it is untracked in every row;
        // "writes nothing" must still give 0 with it there.
        QVERIFY(untracked.open(QIODevice::WriteOnly));
        untracked.close();

        // The commands use `>>` and `&&`, so bash has to interpret them. Their relative paths land
        // in the scratch checkout, the working directory.
        const Run run = runScript(script, {QStringLiteral("bash"), QStringLiteral("-c"), command},
                                  QProcessEnvironment::systemEnvironment(), checkout.path());
        QCOMPARE(run.exitCode, expectedExit);
    }
};

// No widgets are used, so a core application is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestOwnLog)
#include "tst_ownlog.moc"
