// Profile: integers and strings under an application, window placements under the unnamed
// application, defaults for whatever cannot be read, and the profile of an installed program in
// the user's configuration folder.

#include "platform/profile.h"
#include "platform/programpaths.h"
#include "environmentvariable.h"
#include "scratchdirectory.h"

#include <QtTest>

// Writes settings through one Profile and reads them back through another, or as raw bytes of the
// file, so that what is checked is what reached the disk. Each test works in a scratch directory
// of its own. The tests of the program's profile first set the base path, which is shared by the
// whole process, and those of an installed program also redirect the user's configuration folder;
// both must be done before programProfile is called. Failures show as a default from a read and as
// false from a write.
class TestProfile final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valuesReadBackFromANewProfile();
    void valuesAreStoredUnderTheirApplication();
    void applicationsDoNotShareKeys();
    void placementsLiveInTheUnnamedApplication();
    void missingFileGivesTheDefaults();
    void unreadableValuesGiveTheDefault_data();
    void unreadableValuesGiveTheDefault();
    void writeToAnUnwritablePlaceReportsFailure();
    void programProfileIsBesideTheBasePath();
    void installedProgramKeepsItsSettingsAcrossARestart();
    void unwritableUserConfigurationReportsFailure();

private:
    std::unique_ptr<ScratchDirectory> m_env;
};

void TestProfile::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    // A failure here makes QtTest skip the test function, so no test runs without its directory.
    QVERIFY(m_env->isValid());
}

void TestProfile::cleanup()
{
    m_env.reset();
}

void TestProfile::valuesReadBackFromANewProfile()
{
    const QString path = m_env->profilePath();
    {
        // The block ends the writing object before the reading one is made, so the values can only
        // come from the file.
        Profile profile(path, QStringLiteral("Settings"));
        QVERIFY(profile.writeInt(QStringLiteral("Units"), 1));
        QVERIFY(profile.writeInt(QStringLiteral("Negative"), -40));
        // The comma is deliberate: in an INI file of QSettings a bare comma separates the items of
        // a list, so the text must be stored in a way that brings it back whole.
        QVERIFY(profile.writeString(QStringLiteral("Name"), QStringLiteral("Lake loop, 10 km")));
    }
    const Profile profile(path, QStringLiteral("Settings"));
    QCOMPARE(profile.readInt(QStringLiteral("Units"), 0), 1);
    QCOMPARE(profile.readInt(QStringLiteral("Negative"), 0), -40);
    QCOMPARE(profile.readString(QStringLiteral("Name"), QString()), QStringLiteral("Lake loop, 10 km"));
    // A missing key gives the caller's default, here 7, and not zero.
    QCOMPARE(profile.readInt(QStringLiteral("Absent"), 7), 7);
    QCOMPARE(profile.readString(QStringLiteral("Absent"), QStringLiteral("none")), QStringLiteral("none"));
}

void TestProfile::valuesAreStoredUnderTheirApplication()
{
    Profile profile(m_env->profilePath(), QStringLiteral("Settings"));
    QVERIFY(profile.writeInt(QStringLiteral("Units"), 1));
    // The profile is still alive here, so the value must be in the file by the time writeInt
    // returns.
    const QByteArray ini = ScratchDirectory::readFile(m_env->profilePath());
    // The key has to stand directly below its section header. On a failure the file's contents are
    // printed.
    QVERIFY2(ini.contains("[Settings]\nUnits=1\n"), ini.constData());
}

void TestProfile::applicationsDoNotShareKeys()
{
    Profile first(m_env->profilePath(), QStringLiteral("First"));
    QVERIFY(first.writeInt(QStringLiteral("Key"), 5));
    const Profile second(m_env->profilePath(), QStringLiteral("Second"));
    // The default of -1 differs from the 5 stored under First, so a value leaking between sections
    // would show.
    QCOMPARE(second.readInt(QStringLiteral("Key"), -1), -1);
    const Profile unnamed(m_env->profilePath(), QString());
    QCOMPARE(unnamed.readInt(QStringLiteral("Key"), -1), -1);
}

void TestProfile::placementsLiveInTheUnnamedApplication()
{
    // The length must be given because the data holds zero bytes; without it the array would end
    // after the first four bytes, and the test would no longer show that zeros survive.
    const QByteArray placement("\x01\xd9\xd0\xcb\x00\x03\x00\x00 geometry bytes", 24);
    {
        Profile profile(m_env->profilePath(), QString());
        QVERIFY(profile.writePlacement(QStringLiteral("KorvaloFrame"), placement));
        QVERIFY(profile.writePlacement(QStringLiteral("RoutesFrame"), QByteArray("other")));
    }
    const Profile profile(m_env->profilePath(), QString());
    QCOMPARE(profile.readPlacement(QStringLiteral("KorvaloFrame")), placement);
    QCOMPARE(profile.readPlacement(QStringLiteral("RoutesFrame")), QByteArray("other"));
    // A window with no stored placement gives an empty array, which callers can tell from a real
    // one.
    QVERIFY(profile.readPlacement(QStringLiteral("DateSummary")).isEmpty());

    const QByteArray ini = ScratchDirectory::readFile(m_env->profilePath());
    // QSettings puts keys without a group under [General] and marks a byte array with @ByteArray,
    // so this pins the form in which placements are stored.
    QVERIFY2(ini.startsWith("[General]\nKorvaloFrame=@ByteArray("), ini.constData());
    QVERIFY(!ini.contains("[Settings]"));
}

void TestProfile::missingFileGivesTheDefaults()
{
    const QString path = m_env->path(QStringLiteral("absent.ini"));
    const Profile profile(path, QStringLiteral("Settings"));
    QCOMPARE(profile.readInt(QStringLiteral("Units"), 0), 0);
    // The same absent key is read with two defaults, so an answer that ignored the caller's
    // default would fail one of them.
    QCOMPARE(profile.readInt(QStringLiteral("Units"), 3), 3);
    QCOMPARE(profile.readString(QStringLiteral("Name"), QStringLiteral("d")), QStringLiteral("d"));
    QVERIFY(profile.readPlacement(QStringLiteral("KorvaloFrame")).isEmpty());
    // Reading alone must not create the file.
    QVERIFY(!QFile::exists(path));
}

void TestProfile::unreadableValuesGiveTheDefault_data()
{
    QTest::addColumn<QByteArray>("contents");
    // The test reads with a default of 9, so 9 means the value was refused and 1 that it was read.
    QTest::addColumn<int>("expected");

    QTest::newRow("a number") << QByteArray("[Settings]\nUnits=1\n") << 1;
    QTest::newRow("not a number") << QByteArray("[Settings]\nUnits=miles\n") << 9;
    QTest::newRow("empty value") << QByteArray("[Settings]\nUnits=\n") << 9;
    QTest::newRow("key in another section") << QByteArray("[Other]\nUnits=1\n") << 9;
    // The explicit length is needed here too: the first byte is zero, so without it the contents
    // would be empty and this row would repeat the last one.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\x13[Set\x00tings\nUnits\x01=", 19) << 9;
    // Here the file exists but holds nothing, unlike the missing file of the test above.
    QTest::newRow("empty file") << QByteArray() << 9;
}

void TestProfile::unreadableValuesGiveTheDefault()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, expected);

    const QString path = m_env->writeFile(QStringLiteral("korvalo.ini"), contents);
    const Profile profile(path, QStringLiteral("Settings"));
    QCOMPARE(profile.readInt(QStringLiteral("Units"), 9), expected);
}

void TestProfile::writeToAnUnwritablePlaceReportsFailure()
{
    // A directory where the profile file should be can be neither read nor written.
    const QString path = m_env->makeDirectory(QStringLiteral("korvalo.ini"));
    Profile profile(path, QStringLiteral("Settings"));
    QCOMPARE(profile.readInt(QStringLiteral("Units"), 0), 0);
    // The failure has to come back from writeInt itself; the read before it gives no sign of
    // trouble, only the default.
    QVERIFY(!profile.writeInt(QStringLiteral("Units"), 1));
    // The failed write must not have replaced the directory with a file.
    QVERIFY(QFileInfo(path).isDir());
}

void TestProfile::programProfileIsBesideTheBasePath()
{
    m_env->makeDirectory(QStringLiteral("bin"));
    // The profile's name is the base path with .ini added: bin/korvalo gives bin/korvalo.ini.
    // There is no share/korvalo folder here, which sets this layout apart from the installed one
    // below.
    ProgramPaths::setBasePath(m_env->path(QStringLiteral("bin/korvalo")));
    Profile profile = Profile::programProfile(QStringLiteral("Settings"));
    QVERIFY(profile.writeInt(QStringLiteral("Units"), 1));
    QVERIFY(QFile::exists(m_env->path(QStringLiteral("bin/korvalo.ini"))));
    // Opening the file by its explicit path shows that the value went to that place and under that
    // section.
    QCOMPARE(Profile(m_env->path(QStringLiteral("bin/korvalo.ini")), QStringLiteral("Settings")).readInt(QStringLiteral("Units"), 0), 1);
}

void TestProfile::installedProgramKeepsItsSettingsAcrossARestart()
{
    // Must be set before the profile is made, and stays in force to the end of the test. It also
    // keeps the test away from the real settings of whoever runs it.
    const EnvironmentVariable configHome("XDG_CONFIG_HOME", m_env->path(QStringLiteral("home/.config")).toLocal8Bit());
    m_env->makeDirectory(QStringLiteral("usr/bin"));
    // A share/korvalo folder beside bin is what the tests of an installed program set up in
    // addition to the program's own folder.
    m_env->makeDirectory(QStringLiteral("usr/share/korvalo"));
    // The test makes no home/.config folder itself, so the first write has to create the folders
    // on the way to this file.
    const QString userProfile = m_env->path(QStringLiteral("home/.config/korvalo/korvalo.ini"));

    ProgramPaths::setBasePath(m_env->path(QStringLiteral("usr/bin/korvalo")));
    // Nothing is stored yet, so the default of 0 comes back.
    QVERIFY(!Profile::programProfile(QStringLiteral("Settings")).readInt(QStringLiteral("Units"), 0));
    QVERIFY2(!QFile::exists(userProfile), "a read must not create the profile");
    {
        Profile profile = Profile::programProfile(QStringLiteral("Settings"));
        QVERIFY(profile.writeInt(QStringLiteral("Units"), 1));
    }
    QVERIFY(QFile::exists(userProfile));
    // The settings must not also land beside the program, where an installed program usually may
    // not write.
    QVERIFY(!QFile::exists(m_env->path(QStringLiteral("usr/bin/korvalo.ini"))));

    // Started again: the setting is read from where it was written.
    ProgramPaths::setBasePath(m_env->path(QStringLiteral("usr/bin/korvalo")));
    QCOMPARE(Profile::programProfile(QStringLiteral("Settings")).readInt(QStringLiteral("Units"), 0), 1);
}

void TestProfile::unwritableUserConfigurationReportsFailure()
{
    // A file stands where the configuration folder should be: nothing can be made below it.
    const QString blocker = m_env->writeFile(QStringLiteral("config"), "not a folder");
    // The configuration folder is now the path of a plain file, so korvalo/korvalo.ini cannot
    // exist below it.
    const EnvironmentVariable configHome("XDG_CONFIG_HOME", blocker.toLocal8Bit());
    m_env->makeDirectory(QStringLiteral("usr/bin"));
    m_env->makeDirectory(QStringLiteral("usr/share/korvalo"));
    ProgramPaths::setBasePath(m_env->path(QStringLiteral("usr/bin/korvalo")));
    Profile profile = Profile::programProfile(QStringLiteral("Settings"));
    // The program's own folder can be written here, so a silent fallback to it would make this
    // write succeed and the test fail.
    QVERIFY(!profile.writeInt(QStringLiteral("Units"), 1));
    // The file in the way must be left as it was, not replaced by a folder.
    QCOMPARE(ScratchDirectory::readFile(blocker), QByteArray("not a folder"));
}

// Profile needs no windows, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
