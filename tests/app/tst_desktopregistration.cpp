// Registering the program as the desktop's handler of performances files: only once its desktop
// entry is installed, only when it is not the handler yet, and without waiting for anything.

#include "app/desktopregistration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The rows below spell this type out inside their file contents, so a change here has to be made
// there too.
const QString kMime = QStringLiteral("application/x-korvalo-performances");

// Creates the parent directories first, because QFile::open does not and the temporary directory
// starts empty. QVERIFY returns only from this helper: after a failed open the calling test runs
// on.
void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// A file that cannot be opened reads as a null string, so the caller's comparison with the
// expected text is what fails.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Stands in for starting a program: nothing is run, the command lines are kept in order and
// `succeed` is the answer given to the code under test.
struct Launches {
    QStringList calls;
    bool succeed = true;

    // The lambda holds `this`, so the object has to outlive the launcher and stay where it is.
    // `succeed` is read at the time of the call, so a test may change it after taking the
    // launcher.
    DesktopRegistration::Launcher launcher()
    {
        return [this](const QString& program, const QStringList& arguments) {
            calls << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
            return succeed;
        };
    }
};

} // namespace

// Each test gets an empty directory tree to which the XDG variables point, so the user's own
// associations are neither read nor changed. A test puts a desktop entry and mimeapps lists in
// place, then checks the return value, the recorded launches and the files.
class TestDesktopRegistration final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString& name) const { return QDir(m_dir->path()).filePath(name); }
    void installEntry() { writeFile(path(QStringLiteral("system/applications/korvalo.desktop")), QStringLiteral("[Desktop Entry]\n")); }

private slots:
    void init()
    {
        // Has to come first, since path() reads m_dir. Replacing the pointer also deletes the
        // directory of the test before.
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", path(QStringLiteral("home-data")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", path(QStringLiteral("system")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("home-config")).toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", path(QStringLiteral("system-config")).toLocal8Bit());
        // Gives the desktop's own list its name: "Test" in lower case makes test-mimeapps.list.
        qputenv("XDG_CURRENT_DESKTOP", "Test");
    }

    void withoutDesktopEntryNothingHappens()
    {
        Launches launches;
        QVERIFY(DesktopRegistration::installedEntry().isEmpty());
        QVERIFY(!DesktopRegistration::registerAsHandler(launches.launcher()));
        QVERIFY(launches.calls.isEmpty());
        QVERIFY(!QFile::exists(path(QStringLiteral("home-config/mimeapps.list"))));
    }

    void installedEntryIsMadeTheHandler()
    {
        installEntry();
        Launches launches;
        QCOMPARE(DesktopRegistration::installedEntry(), path(QStringLiteral("system/applications/korvalo.desktop")));
        QVERIFY(DesktopRegistration::registerAsHandler(launches.launcher()));
        // The entry is passed by its file name, not by the full path that installedEntry()
        // returns.
        QCOMPARE(launches.calls, QStringList{QStringLiteral("xdg-mime default korvalo.desktop ") + kMime});
    }

    void whoIsTheHandler_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("contents");
        QTest::addColumn<bool>("registers");
        QTest::newRow("already the handler") << "home-config/mimeapps.list"
            << "[Default Applications]\napplication/x-korvalo-performances=korvalo.desktop;\n" << false;
        // Only the first name in the value counts as the handler; korvalo.desktop in second place
        // still registers.
        QTest::newRow("another program") << "home-config/mimeapps.list"
            << "[Default Applications]\napplication/x-korvalo-performances=other.desktop;korvalo.desktop;\n" << true;
        QTest::newRow("only added, not default") << "home-config/mimeapps.list"
            << "[Added Associations]\napplication/x-korvalo-performances=korvalo.desktop;\n" << true;
        // The value has no closing semicolon here, and has to be understood all the same.
        QTest::newRow("system-wide default") << "system-config/mimeapps.list"
            << "[Default Applications]\napplication/x-korvalo-performances=korvalo.desktop\n" << false;
        QTest::newRow("desktop's own list") << "home-config/test-mimeapps.list"
            << "[Default Applications]\napplication/x-korvalo-performances=korvalo.desktop;\n" << false;
    }

    void whoIsTheHandler()
    {
        QFETCH(QString, file);
        QFETCH(QString, contents);
        QFETCH(bool, registers);
        installEntry();
        writeFile(path(file), contents);
        Launches launches;
        QCOMPARE(DesktopRegistration::registerAsHandler(launches.launcher()), registers);
        QCOMPARE(launches.calls.size(), registers ? 1 : 0);
    }

    void desktopsOwnListComesFirst()
    {
        installEntry();
        // The two lists disagree on purpose: the answer other.desktop can only come from
        // test-mimeapps.list.
        writeFile(path(QStringLiteral("home-config/test-mimeapps.list")),
                  QStringLiteral("[Default Applications]\napplication/x-korvalo-performances=other.desktop;\n"));
        writeFile(path(QStringLiteral("home-config/mimeapps.list")),
                  QStringLiteral("[Default Applications]\napplication/x-korvalo-performances=korvalo.desktop;\n"));
        QCOMPARE(DesktopRegistration::defaultHandler(kMime), QStringLiteral("other.desktop"));
    }

    void withoutXdgMimeTheUsersListIsWritten()
    {
        installEntry();
        const QString list = path(QStringLiteral("home-config/mimeapps.list"));
        writeFile(list, QStringLiteral("[Added Associations]\ntext/plain=editor.desktop;\n"));
        Launches launches;
        launches.succeed = false;
        // True although the launcher reported failure, because writing the list has taken its
        // place.
        QVERIFY(DesktopRegistration::registerAsHandler(launches.launcher()));
        QCOMPARE(DesktopRegistration::defaultHandler(kMime), QStringLiteral("korvalo.desktop"));
        QVERIFY(readFile(list).startsWith(QStringLiteral("[Added Associations]\ntext/plain=editor.desktop;\n")));
        // Once registered, the next start leaves everything alone.
        QVERIFY(!DesktopRegistration::registerAsHandler(launches.launcher()));
        // The one call is the failed attempt; the second registration returned before launching
        // anything, as the written list already named the program.
        QCOMPARE(launches.calls.size(), 1);
    }

    void writeDefaultHandlerKeepsOtherLines_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString entry = QStringLiteral("application/x-korvalo-performances=korvalo.desktop;");
        // A null `before` means that no file is written, as opposed to an empty one. The directory
        // conf is missing too in this row, so writeDefaultHandler has to create it.
        QTest::newRow("no file") << QString() << "[Default Applications]\n" + entry + "\n";
        QTest::newRow("other groups only") << "[Added Associations]\na/b=x.desktop;\n"
            << "[Added Associations]\na/b=x.desktop;\n[Default Applications]\n" + entry + "\n";
        // The new line goes after the last entry of its group and before the blank line, so the
        // groups stay apart.
        QTest::newRow("defaults with other types")
            << "[Default Applications]\na/b=x.desktop;\n\n[Added Associations]\nc/d=y.desktop;\n"
            << "[Default Applications]\na/b=x.desktop;\n" + entry + "\n\n[Added Associations]\nc/d=y.desktop;\n";
        // The old line is replaced where it stands, which keeps the order of the entries and
        // leaves no second line for the type.
        QTest::newRow("another default replaced")
            << "[Default Applications]\napplication/x-korvalo-performances=other.desktop;\na/b=x.desktop;\n"
            << "[Default Applications]\n" + entry + "\na/b=x.desktop;\n";
    }

    void writeDefaultHandlerKeepsOtherLines()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QString list = path(QStringLiteral("conf/mimeapps.list"));
        if (!before.isNull())
            writeFile(list, before);
        QVERIFY(DesktopRegistration::writeDefaultHandler(list, kMime, QStringLiteral("korvalo.desktop")));
        QCOMPARE(readFile(list), after);
    }
};

QTEST_GUILESS_MAIN(TestDesktopRegistration)
#include "tst_desktopregistration.moc"
