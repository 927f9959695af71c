// Start-up rules: the base path from the program's path, where the profile and the help file are
// for a build and for an installed program, the file argument and the check of the window and file
// layer's version.

#include "platform/profile.h"
#include "platform/programpaths.h"
#include "platform/startup.h"
#include "environmentvariable.h"
#include "scratchdirectory.h"

#include <QtTest>

#include <unistd.h>

// Checks how the program derives its file names at start-up, mostly by comparing path strings and
// rarely touching a file. basePathFrom() turns the program's path into a base path, setBasePath()
// stores it for the whole process, and the profile and help paths follow from it. That stored
// value outlives a test, so each test that reads it sets it first. Environment variables and
// folders that influence the choice must be in place before that call. The file argument and the
// version check depend only on the values passed in.
class TestStartup final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void basePathFrom_data();
    void basePathFrom();
    void filesAreNamedFromTheBasePath();
    void relativeProgramPathKeepsTheProfileInPlace();
    void whereTheFilesAre_data();
    void whereTheFilesAre();
    void unwritableProgramFolderKeepsTheProfileInTheUserConfiguration();
    void userProfilePath_data();
    void userProfilePath();
    void fileArgument_data();
    void fileArgument();
    void libraryVersion_data();
    void libraryVersion();

private:
    std::unique_ptr<ScratchDirectory> m_env;
};

// Called before each data row, so folders made for one row cannot affect where the next one finds
// its files.
void TestStartup::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
}

void TestStartup::cleanup()
{
    m_env.reset();
}

// The path is made absolute and tidied first, then cut at its last dot, even if that dot is in a
// directory name: "/home/u/my.apps/prog" becomes "/home/u/my". The order matters for "./prog",
// whose own leading dot would otherwise be the cut. "../other/prog.x" from "/opt/app" becomes
// "/opt/other/prog.x" and then "/opt/other/prog".
void TestStartup::basePathFrom_data()
{
    QTest::addColumn<QString>("argv0");
    QTest::addColumn<QString>("startDirectory");
    QTest::addColumn<QString>("basePath");

    QTest::newRow("extension cut") << "/opt/app/prog.exe" << "/" << "/opt/app/prog";
    QTest::newRow("dot in a directory name") << "/home/u/my.apps/prog" << "/" << "/home/u/my";
    QTest::newRow("no dot at all") << "/opt/app/prog" << "/" << "/opt/app/prog";
    QTest::newRow("only the last dot counts") << "/opt/app/prog.tar.gz" << "/" << "/opt/app/prog.tar";
    QTest::newRow("relative, made absolute") << "bin/prog.exe" << "/opt/app" << "/opt/app/bin/prog";
    QTest::newRow("relative from here") << "./prog" << "/opt/app" << "/opt/app/prog";
    QTest::newRow("relative from above") << "../other/prog.x" << "/opt/app" << "/opt/other/prog";
    QTest::newRow("relative in a dotted directory") << "prog" << "/home/u/my.apps" << "/home/u/my";
    QTest::newRow("absolute ignores the start directory") << "/usr/bin/korvalo" << "/home/u" << "/usr/bin/korvalo";
}

void TestStartup::basePathFrom()
{
    QFETCH(QString, argv0);
    QFETCH(QString, startDirectory);
    QFETCH(QString, basePath);
    QCOMPARE(ProgramPaths::basePathFrom(argv0, startDirectory), basePath);
}

void TestStartup::filesAreNamedFromTheBasePath()
{
    ProgramPaths::setBasePath(ProgramPaths::basePathFrom(QStringLiteral("/opt/app/prog.exe"), QStringLiteral("/")));
    QCOMPARE(ProgramPaths::basePath(), QStringLiteral("/opt/app/prog"));
    // The extension is appended to the base path, not exchanged for another, because
    // basePathFrom() has already removed the program's own.
    QCOMPARE(ProgramPaths::profilePathFor(ProgramPaths::basePath(), true), QStringLiteral("/opt/app/prog.ini"));
    QCOMPARE(ProgramPaths::helpPath(), QStringLiteral("/opt/app/prog.hlp"));
}

void TestStartup::relativeProgramPathKeepsTheProfileInPlace()
{
    // Started as "./korvalo" from "start"; loading a log later makes "logs" current.
    const QString start = m_env->makeDirectory(QStringLiteral("start"));
    const QString logs = m_env->makeDirectory(QStringLiteral("logs"));
    QVERIFY(QDir::setCurrent(start));
    // The current directory is passed in here, while it is still "start". The stored path is
    // absolute, so the change of directory below no longer affects it.
    ProgramPaths::setBasePath(ProgramPaths::basePathFrom(QStringLiteral("./korvalo"), QDir::currentPath()));
    QVERIFY(QDir::setCurrent(logs));

    Profile profile = Profile::programProfile(QStringLiteral("Settings"));
    QVERIFY(profile.writeInt(QStringLiteral("Units"), 1));
    // Looks for the file itself, since the write would also report success if the profile had
    // landed in "logs".
    QVERIFY(QFile::exists(QDir(start).filePath(QStringLiteral("korvalo.ini"))));
    QVERIFY(!QFile::exists(QDir(logs).filePath(QStringLiteral("korvalo.ini"))));
}

void TestStartup::whereTheFilesAre_data()
{
    // Paths inside the scratch directory; "config" is the user's configuration folder.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("help");

    // With no share folder for the program beside its own folder, both files stay next to the
    // program.
    QTest::newRow("a build") << "build/korvalo" << QStringList{"build"} << "build/korvalo.ini" << "build/korvalo.hlp";
    // A "share/korvalo" folder beside "bin" marks an installed program: help comes from there, and
    // the profile moves to the user's configuration.
    QTest::newRow("installed") << "usr/bin/korvalo" << QStringList{"usr/bin", "usr/share/korvalo"}
                               << "config/korvalo/korvalo.ini" << "usr/share/korvalo/korvalo.hlp";
    QTest::newRow("installed in the user's prefix") << "home/.local/bin/korvalo" << QStringList{"home/.local/bin", "home/.local/share/korvalo"}
                                                    << "config/korvalo/korvalo.ini" << "home/.local/share/korvalo/korvalo.hlp";
    // The folder under "share" must carry the program's own name; "share/other" does not count, so
    // this is treated like a build.
    QTest::newRow("beside another program's data") << "opt/bin/korvalo" << QStringList{"opt/bin", "opt/share/other"}
                                                   << "opt/bin/korvalo.ini" << "opt/bin/korvalo.hlp";
    // A missing program folder cannot take the profile, which goes to the user's configuration,
    // while the help path is still formed beside the program.
    QTest::newRow("a folder that is not there") << "gone/korvalo" << QStringList{} << "config/korvalo/korvalo.ini" << "gone/korvalo.hlp";
}

void TestStartup::whereTheFilesAre()
{
    QFETCH(QString, program);
    QFETCH(QStringList, folders);
    QFETCH(QString, profile);
    QFETCH(QString, help);

    // Points the user's configuration into the scratch directory, so the expected paths do not
    // depend on the account running the tests.
    const EnvironmentVariable configHome("XDG_CONFIG_HOME", m_env->path(QStringLiteral("config")).toLocal8Bit());
    for (const QString& folder : folders)
        m_env->makeDirectory(folder);
    // Set directly, without basePathFrom(), which would cut "home/.local/bin/korvalo" at the dot
    // of ".local".
    ProgramPaths::setBasePath(m_env->path(program));
    QCOMPARE(ProgramPaths::profilePath(), m_env->path(profile));
    QCOMPARE(ProgramPaths::helpPath(), m_env->path(help));
}

void TestStartup::unwritableProgramFolderKeepsTheProfileInTheUserConfiguration()
{
    // Permission bits do not stop root, so the folder would count as writable and the profile
    // would stay beside the program.
    if (geteuid() == 0)
        QSKIP("the superuser may write every folder");
    const EnvironmentVariable configHome("XDG_CONFIG_HOME", m_env->path(QStringLiteral("config")).toLocal8Bit());
    const QString bin = m_env->makeDirectory(QStringLiteral("bin"));
    // No "share/korvalo" exists here, so the missing write permission alone must send the profile
    // elsewhere.
    QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));
    ProgramPaths::setBasePath(QDir(bin).filePath(QStringLiteral("korvalo")));
    // Write access returns before the paths are asked for; a check made only in profilePath()
    // would find the folder writable and give the wrong place.
    QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Settled at start-up: a folder that becomes writable later does not move the profile.
    QCOMPARE(ProgramPaths::profilePath(), m_env->path(QStringLiteral("config/korvalo/korvalo.ini")));
    QCOMPARE(ProgramPaths::helpPath(), QDir(bin).filePath(QStringLiteral("korvalo.hlp")));
}

// A null byte array stands for a variable that is not set, an empty one for a variable set to
// nothing; both fall back to ".config" under HOME. A relative value is ignored too, as it would
// depend on the current directory.
void TestStartup::userProfilePath_data()
{
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("profile");

    QTest::newRow("set") << QByteArray("/srv/conf") << "/srv/conf/korvalo/korvalo.ini";
    QTest::newRow("set with a trailing slash") << QByteArray("/srv/conf/") << "/srv/conf/korvalo/korvalo.ini";
    QTest::newRow("not set") << QByteArray() << "/home/runner/.config/korvalo/korvalo.ini";
    QTest::newRow("empty") << QByteArray("") << "/home/runner/.config/korvalo/korvalo.ini";
    QTest::newRow("relative, ignored") << QByteArray("conf") << "/home/runner/.config/korvalo/korvalo.ini";
}

void TestStartup::userProfilePath()
{
    QFETCH(QByteArray, configHome);
    QFETCH(QString, profile);
    // HOME is replaced as well, because the fallback rows are built from it. The rows run in one
    // process with different values, so userProfilePath() must read the environment on each call.
    const EnvironmentVariable home("HOME", "/home/runner");
    const EnvironmentVariable config("XDG_CONFIG_HOME", configHome);
    QCOMPARE(ProgramPaths::userProfilePath(), profile);
}

// A file is taken only when exactly one argument follows the program name. With two or more none
// is chosen, not even the first, and an empty list must be handled without reading an element.
void TestStartup::fileArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");

    QTest::newRow("program only") << QStringList{"korvalo"} << QString();
    QTest::newRow("one argument") << QStringList{"korvalo", "/logs/2024.log"} << "/logs/2024.log";
    QTest::newRow("two arguments") << QStringList{"korvalo", "a.log", "b.log"} << QString();
    QTest::newRow("three arguments") << QStringList{"korvalo", "a", "b", "c"} << QString();
    QTest::newRow("nothing at all") << QStringList{} << QString();
}

void TestStartup::fileArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    const std::optional<QString> found = Startup::fileArgument(arguments);
    // A null string in the data means that no file is expected, so the comparison uses isNull();
    // an empty but non-null string would count as a file.
    QCOMPARE(found.has_value(), !file.isNull());
    if (found)
        QCOMPARE(*found, file);
}

// Only the major number decides: "6.8.0" suits a build for 6, "5.15.2" and "7.0.0" do not. Text
// that yields no number is refused.
void TestStartup::libraryVersion_data()
{
    QTest::addColumn<QString>("running");
    QTest::addColumn<int>("built");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("same major") << "6.4.2" << 6 << true;
    QTest::newRow("later minor") << "6.8.0" << 6 << true;
    QTest::newRow("older major") << "5.15.2" << 6 << false;
    QTest::newRow("newer major") << "7.0.0" << 6 << false;
    QTest::newRow("major only") << "6" << 6 << true;
    QTest::newRow("empty") << "" << 6 << false;
    QTest::newRow("not a version") << "six" << 6 << false;
    // qVersion() reports the library loaded at run time and QT_VERSION_MAJOR the headers compiled
    // against, so this row checks the real pair.
    QTest::newRow("the toolkit of this run") << QString::fromLatin1(qVersion()) << QT_VERSION_MAJOR << true;
}

void TestStartup::libraryVersion()
{
    QFETCH(QString, running);
    QFETCH(int, built);
    QFETCH(bool, accepted);
    QCOMPARE(Startup::isToolkitAccepted(running, built), accepted);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
