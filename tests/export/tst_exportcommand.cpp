// korvalo --export-csv LOG [FILE], run as a process of its own over small logs: what it writes,
// what it says on standard error and with its exit status, and that the log is left exactly as it
// was whatever happens: no type stamped on it, nothing created beside it, not a byte changed.

#include "data/logstore.h"
#include "exportfixture.h"
#include "numericlocale.h"
#include "platform/filetype.h"
#include "readonlyguard.h"
#include "scratchdirectory.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace ExportFixture;

namespace {

enum class LogKind { Sound, Damaged, RandomBytes, Missing };

/** Where the CSV goes, and what stands in its way. */
enum class Target {
    StandardOutput,
    NewFile,
    OlderExport,        // a file that an earlier export wrote
    LinkToOlderExport,  // a symbolic link to one, which must stay a link
    FullDevice,         // a device that refuses every write for want of space, as /dev/full does
    FullStandardOutput, // standard output on such a device
    FullDisk,           // an older export, with a file size limit below what the CSV needs
    TheLogItself,
};

const QByteArray kOlderExport = "an older export\r\n";

QByteArray bytesOf(LogKind kind)
{
    switch (kind) {
    case LogKind::Sound:
        return logBytes();
    case LogKind::Damaged: {
        Performance damaged = hillLoop();
        damaged.date.month = 13;
        return encoded({hillLoop(), damaged, parkRun()});
    }
    case LogKind::RandomBytes: {
        QByteArray bytes(3000, '\0');
        QRandomGenerator(18).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        return bytes;
    }
    case LogKind::Missing:
        break;
    }
    return {};
}

/** Whether a write to `path` fails for want of space. */
bool refusesWrites(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool full = ::write(fd, "x", 1) < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

/**
 * A full device, made in the scratch directory where that is allowed; else /dev/full, but only
 * where /dev cannot be written, so that an export that wrongly renamed a file onto its target
 * could not replace the system's device. Empty when there is neither.
 */
QString fullDevice(const ScratchDirectory& env)
{
    const QString made = env.path(QStringLiteral("full"));
    if (::mknod(QFile::encodeName(made).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0 && refusesWrites(made))
        return made;
    if (::access("/dev", W_OK) != 0 && refusesWrites(QStringLiteral("/dev/full")))
        return QStringLiteral("/dev/full");
    return {};
}

QString reason(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QStringList entriesOf(const QString& directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

/** What a run of the program gave back. */
struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

Q_DECLARE_METATYPE(LogKind)
Q_DECLARE_METATYPE(Target)

class TestExportCommand final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportOf_data();
    void exportOf();
    void logOpenInARunningKorvalo_data();
    void logOpenInARunningKorvalo();
    void numbersKeepTheirPointOnEveryDesktop_data();
    void numbersKeepTheirPointOnEveryDesktop();

private:
    /** Runs `korvalo --export-csv` with `arguments`; `prepare` may redirect or limit the process first. */
    Outcome exportCsv(const QStringList& arguments, const std::function<void(QProcess&)>& prepare = {}) const;
    /** log/training.log holding `bytes` (none: no file), beside a routes file; returns its path. */
    QString writeLog(LogKind kind) const;
    /** Where `target` puts the CSV, preparing what stands in its way; empty to skip the case. */
    QString targetPath(Target target, const QString& logPath, std::function<void(QProcess&)>& prepare) const;

    /** The program's own folder, so that it reads a profile of its own (none: distances in kilometres). */
    QTemporaryDir m_program;
    QString m_korvalo;
    std::unique_ptr<ScratchDirectory> m_env;
};

void TestExportCommand::initTestCase()
{
    QVERIFY(m_program.isValid());
    m_korvalo = QDir(m_program.path()).filePath(QStringLiteral("korvalo"));
    const QString built = QStringLiteral(KORVALO_PATH);
    if (::link(QFile::encodeName(built).constData(), QFile::encodeName(m_korvalo).constData()) != 0)
        QVERIFY(QFile::copy(built, m_korvalo));
}

void TestExportCommand::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
}

void TestExportCommand::cleanup()
{
    m_env.reset();
}

Outcome TestExportCommand::exportCsv(const QStringList& arguments, const std::function<void(QProcess&)>& prepare) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_env->path(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    if (prepare)
        prepare(process);
    process.start(m_korvalo, QStringList{QStringLiteral("--export-csv")} + arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QString TestExportCommand::writeLog(LogKind kind) const
{
    writeRoutes(m_env->makeDirectory(QStringLiteral("log")) + QStringLiteral("/routes.dat"));
    if (kind == LogKind::Missing)
        return m_env->path(QStringLiteral("log/training.log"));
    return m_env->writeFile(QStringLiteral("log/training.log"), bytesOf(kind));
}

QString TestExportCommand::targetPath(Target target, const QString& logPath, std::function<void(QProcess&)>& prepare) const
{
    const QString file = m_env->makeDirectory(QStringLiteral("out")) + QStringLiteral("/export.csv");
    switch (target) {
    case Target::StandardOutput:
        return {};
    case Target::NewFile:
        return file;
    case Target::OlderExport:
        return m_env->writeFile(QStringLiteral("out/export.csv"), kOlderExport);
    case Target::LinkToOlderExport:
        QFile::link(m_env->writeFile(QStringLiteral("out/older.csv"), kOlderExport), file);
        return file;
    case Target::FullDevice:
        return fullDevice(*m_env);
    case Target::FullStandardOutput: {
        const QString full = fullDevice(*m_env);
        prepare = [full](QProcess& process) { process.setStandardOutputFile(full); };
        return full;
    }
    case Target::FullDisk:
        prepare = [](QProcess& process) {
            process.setChildProcessModifier([] {
                rlimit limit {};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = 128;
                ::setrlimit(RLIMIT_FSIZE, &limit);
                std::signal(SIGXFSZ, SIG_IGN);
            });
        };
        return m_env->writeFile(QStringLiteral("out/export.csv"), kOlderExport);
    case Target::TheLogItself:
        return logPath;
    }
    return {};
}

void TestExportCommand::exportOf_data()
{
    QTest::addColumn<LogKind>("log");
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("exitCode");
    // What standard error holds, {log} and {file} standing for the paths; nothing when empty.
    QTest::addColumn<QStringList>("said");
    // What standard output or the file holds afterwards; a null array for a file not there.
    QTest::addColumn<QByteArray>("written");

    const QStringList nothing;
    const QString foreign = QStringLiteral("korvalo: {log} is not a performances file.\n");
    QTest::newRow("a log, to standard output") << LogKind::Sound << Target::StandardOutput << false << 0 << nothing << kCsv;
    QTest::newRow("a log, to a new file") << LogKind::Sound << Target::NewFile << false << 0 << nothing << kCsv;
    QTest::newRow("a log, over an older export") << LogKind::Sound << Target::OlderExport << false << 0 << nothing << kCsv;
    QTest::newRow("a log, through a link to an older export")
        << LogKind::Sound << Target::LinkToOlderExport << false << 0 << nothing << kCsv;
    QTest::newRow("a log the user may only read") << LogKind::Sound << Target::NewFile << true << 0 << nothing << kCsv;
    QTest::newRow("a damaged record is left out and told")
        << LogKind::Damaged << Target::StandardOutput << false << 0
        << QStringList{QStringLiteral("korvalo: 1 record of this log is damaged and has been left out. It stays in the file as it is.\n")}
        << kCsv;
    QTest::newRow("random bytes, to a file") << LogKind::RandomBytes << Target::NewFile << false << 1 << QStringList{foreign} << QByteArray();
    QTest::newRow("random bytes, to standard output")
        << LogKind::RandomBytes << Target::StandardOutput << false << 1 << QStringList{foreign} << QByteArray("");
    QTest::newRow("a missing log is not created")
        << LogKind::Missing << Target::NewFile << false << 1 << QStringList{QStringLiteral("{log}"), reason(ENOENT)} << QByteArray();
    QTest::newRow("a full device as FILE")
        << LogKind::Sound << Target::FullDevice << false << 1 << QStringList{QStringLiteral("{file}"), reason(ENOSPC)} << QByteArray();
    QTest::newRow("standard output on a full device")
        << LogKind::Sound << Target::FullStandardOutput << false << 1 << QStringList{QStringLiteral("standard output"), reason(ENOSPC)}
        << QByteArray();
    QTest::newRow("a full disk keeps the older export")
        << LogKind::Sound << Target::FullDisk << false << 1 << QStringList{QStringLiteral("{file}"), reason(EFBIG)} << kOlderExport;
    QTest::newRow("the log itself as FILE")
        << LogKind::Sound << Target::TheLogItself << false << 1
        << QStringList{QStringLiteral("{log}"), QStringLiteral("it is the log being exported")} << QByteArray();
}

void TestExportCommand::exportOf()
{
    QFETCH(LogKind, log);
    QFETCH(Target, target);
    QFETCH(bool, readOnly);
    QFETCH(int, exitCode);
    QFETCH(QStringList, said);
    QFETCH(QByteArray, written);

    const QString logPath = writeLog(log);
    const QByteArray logBefore = ScratchDirectory::readFile(logPath);
    const QStringList besideTheLog = entriesOf(m_env->path(QStringLiteral("log")));
    std::function<void(QProcess&)> prepare;
    const QString file = targetPath(target, logPath, prepare);
    if (file.isEmpty() && target != Target::StandardOutput)
        QSKIP("no device here refuses writes for want of space");
    std::optional<ReadOnlyGuard> guard;
    if (readOnly && !guard.emplace(logPath).isValid())
        QSKIP(ReadOnlyGuard::skipReason());

    const QStringList fileArgument = target == Target::StandardOutput || target == Target::FullStandardOutput ? QStringList() : QStringList{file};
    const Outcome outcome = exportCsv(QStringList{logPath} + fileArgument, prepare);

    QCOMPARE(outcome.exitCode, exitCode);
    const QString err = QString::fromLocal8Bit(outcome.err);
    if (said.isEmpty())
        QCOMPARE(err, QString());
    for (QString words : said)
        QVERIFY2(err.contains(words.replace(QStringLiteral("{log}"), logPath).replace(QStringLiteral("{file}"), file)), qPrintable(err));
    if (target == Target::StandardOutput)
        QCOMPARE(outcome.out, written);
    if (target == Target::NewFile || target == Target::OlderExport || target == Target::FullDisk) {
        QCOMPARE(ScratchDirectory::readFile(file), written);
        // No temporary file is left behind, whole or not.
        QCOMPARE(entriesOf(m_env->path(QStringLiteral("out"))), written.isNull() ? QStringList() : QStringList{QStringLiteral("export.csv")});
    }
    if (target == Target::LinkToOlderExport) {
        QCOMPARE(ScratchDirectory::readFile(m_env->path(QStringLiteral("out/older.csv"))), written);
        QVERIFY(QFileInfo(file).isSymLink());
        QCOMPARE(entriesOf(m_env->path(QStringLiteral("out"))), (QStringList{QStringLiteral("export.csv"), QStringLiteral("older.csv")}));
    }
    if (target == Target::FullDevice || target == Target::FullStandardOutput)
        QVERIFY(QFileInfo(file).exists() && !QFileInfo(file).isFile());

    guard.reset();
    QCOMPARE(QFile::exists(logPath), log != LogKind::Missing);
    QCOMPARE(ScratchDirectory::readFile(logPath), logBefore);
    QCOMPARE(readFileType(logPath), QString());
    QCOMPARE(entriesOf(m_env->path(QStringLiteral("log"))), besideTheLog);
}

void TestExportCommand::logOpenInARunningKorvalo_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("open for changes: refused, naming the window's Export CSV...") << false << 1 << QByteArray();
    QTest::newRow("viewed read-only: exported, both reading at once") << true << 0 << kCsv;
}

void TestExportCommand::logOpenInARunningKorvalo()
{
    QFETCH(bool, readOnly);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, written);

    const QString logPath = writeLog(LogKind::Sound);
    std::optional<ReadOnlyGuard> guard;
    if (readOnly && !guard.emplace(logPath).isValid())
        QSKIP(ReadOnlyGuard::skipReason());
    // The running program's store, holding the log as the window does.
    LogStore running;
    running.openExisting(logPath);
    QCOMPARE(running.isReadOnly(), readOnly);

    const Outcome outcome = exportCsv({logPath});

    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.out, written);
    const QString err = QString::fromLocal8Bit(outcome.err);
    if (exitCode == 0) {
        QCOMPARE(err, QString());
        return;
    }
    QVERIFY2(err.contains(logPath + QStringLiteral(" is open in a running Korvalo")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("Export CSV...")), qPrintable(err));
    // The running program goes on with its log as if nothing had happened.
    QCOMPARE(running.performances()->count(), 2u);
    running.savePerformance(hillLoop(), -1);
    QCOMPARE(running.performances()->count(), 3u);
}

void TestExportCommand::numbersKeepTheirPointOnEveryDesktop_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("C") << QByteArray("C.UTF-8");
    QTest::newRow("German") << QByteArray(NumericLocale::kGerman);
}

void TestExportCommand::numbersKeepTheirPointOnEveryDesktop()
{
    QFETCH(QByteArray, locale);
    if (!NumericLocale(locale.constData()).isSet())
        QSKIP(NumericLocale::kMissing);
    const QString logPath = writeLog(LogKind::Sound);

    // The program takes its locale from the environment, as it does on the desktop.
    const Outcome outcome = exportCsv({logPath}, [&locale](QProcess& process) {
        QProcessEnvironment environment = process.processEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        process.setProcessEnvironment(environment);
    });

    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(QString::fromUtf8(outcome.err), QString());
    QCOMPARE(outcome.out, kCsv);
}

QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
