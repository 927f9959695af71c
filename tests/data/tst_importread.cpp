// A CSV file that cannot be read to its end imports nothing. The child of the crash test imports
// it with read() interposed (korvalo_failingread, loaded with LD_PRELOAD) so that reads of that
// one file fail with EIO part way, as a disk with a bad sector does. The log and its routes are
// written by TestLog (FixtureLogs): the test starts no thread once it has started a child, since under
// ThreadSanitizer a process that does is ended.

#include "data/importintent.h"
#include "fixturelogs.h"
#include "importlines.h"
#include "preloadedchild.h"
#include "scratchdirectory.h"

#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

constexpr int kImportLines = 3000;

} // namespace

class TestImportRead final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failedReadStoresNothing_data();
    void failedReadStoresNothing();

private:
    std::unique_ptr<ScratchDirectory> m_env;
    QString m_log;
    QString m_routes;
};

void TestImportRead::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    m_log = FixtureLogs::importTargetLog().write(m_env->path(QStringLiteral("log/training.log")));
    m_routes = m_env->path(QStringLiteral("log/routes.dat"));
}

void TestImportRead::cleanup()
{
    m_env.reset();
}

void TestImportRead::failedReadStoresNothing_data()
{
    QTest::addColumn<double>("failAt");
    QTest::addColumn<bool>("stored");
    // Where in the file the reads start to fail: 0.5 half way, -1 at the last byte, 2 one byte past the end.
    QTest::newRow("EIO after half the file") << 0.5 << false;
    QTest::newRow("EIO at the first byte") << 0.0 << false;
    QTest::newRow("EIO at the last byte") << -1.0 << false;
    // The same reads, failing only past the end: the file is read whole and stored.
    QTest::newRow("EIO only past the end") << 2.0 << true;
}

void TestImportRead::failedReadStoresNothing()
{
    QFETCH(double, failAt);
    QFETCH(bool, stored);
    const QByteArray csv = ImportLines::csv(kImportLines, {QStringLiteral("Hill loop"), QStringLiteral("Canal"), QStringLiteral("Ridge")});
    const QString csvPath = m_env->writeFile(QStringLiteral("import.csv"), csv);
    const QByteArray logBefore = ScratchDirectory::readFile(m_log);
    const QByteArray routesBefore = ScratchDirectory::readFile(m_routes);
    const qint64 failAfter = failAt < 0 ? csv.size() - 1 : failAt > 1 ? csv.size() + 1 : static_cast<qint64>(failAt * static_cast<double>(csv.size()));

    QProcess child;
    QProcessEnvironment environment = preloading(QStringLiteral(FAILINGREAD_PATH));
    environment.insert(QStringLiteral("KORVALO_FAIL_READ_PATH"), csvPath);
    environment.insert(QStringLiteral("KORVALO_FAIL_READ_AFTER"), QString::number(failAfter));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(CRASHCHILD_PATH), {QStringLiteral("import"), m_log, csvPath});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray errors = child.readAllStandardError();
    const QByteArray output = child.readAllStandardOutput();

    if (stored) {
        QVERIFY2(child.exitCode() == 0, errors.constData());
        QVERIFY(output.contains("imported " + QByteArray::number(kImportLines)));
        QCOMPARE(ScratchDirectory::readFile(m_log).size(), logBefore.size() + kImportLines * qsizetype{PerformanceRecord::kSize});
        return;
    }
    QCOMPARE(child.exitCode(), 1);
    QVERIFY2(errors.contains("Could not read " + csvPath.toLocal8Bit() + ": Input/output error"), errors.constData());
    QVERIFY2(!output.contains("storing") && !output.contains("imported"), output.constData());
    QCOMPARE(ScratchDirectory::readFile(m_log), logBefore);
    QCOMPARE(ScratchDirectory::readFile(m_routes), routesBefore);
    QVERIFY(!QFile::exists(ImportIntent::pathFor(m_log)));
}

QTEST_GUILESS_MAIN(TestImportRead)
#include "tst_importread.moc"
