// An undo or a redo of an import that fails part way leaves both files as they were, and the
// same step goes through once the disk is mended. The crash test's child makes the import and
// the steps, with pwrite() interposed (korvalo_failingwrite, loaded with LD_PRELOAD and armed by
// the child between the steps) so that writes to one file fail with EIO from a given byte on. The
// log and its routes are written by TestLog (FixtureLogs): the test starts no thread once it has
// started a child, since under ThreadSanitizer a process that does is ended.

#include "fixturelogs.h"
#include "importlines.h"
#include "preloadedchild.h"
#include "scratchdirectory.h"

#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

/** More lines than a block of records: the passes over the log's status bytes take two blocks. */
constexpr int kImportLines = 6000;
/** The records and routes of FixtureLogs::importTargetLog(); the import's come after them. */
constexpr int kRecordsBefore = 5;
constexpr int kRoutesBefore = 2;
/** The import's two new routes, "Canal" and "Ridge". */
constexpr int kNewRoutes = 2;

/** `bytes` with the first byte of each of `count` records of `size` from `first` on set to 1, as a delete leaves them. */
QByteArray markedDeleted(QByteArray bytes, qsizetype size, int first, int count)
{
    for (int i = first; i < first + count; ++i)
        bytes[i * size] = char(1);
    return bytes;
}

/** Sends `command` to the child and returns the line it answers with. */
QByteArray ask(QProcess& child, const QByteArray& command)
{
    if (!command.isEmpty())
        child.write(command + '\n');
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(60000))
            return "<no answer: " + child.readAllStandardError() + ">";
    }
    return child.readLine().trimmed();
}

} // namespace

class TestImportUndoFailure final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failedStepChangesNothing_data();
    void failedStepChangesNothing();

private:
    std::unique_ptr<ScratchDirectory> m_env;
    QString m_log;
    QString m_routes;
};

void TestImportUndoFailure::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
    m_log = FixtureLogs::importTargetLog().write(m_env->path(QStringLiteral("log/training.log")));
    m_routes = m_env->path(QStringLiteral("log/routes.dat"));
}

void TestImportUndoFailure::cleanup()
{
    m_env.reset();
}

void TestImportUndoFailure::failedStepChangesNothing_data()
{
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<bool>("inTheLog");
    QTest::addColumn<qint64>("failAt");
    const qint64 route = RouteLayout::kSize;
    const qint64 record = PerformanceRecord::kSize;
    // Undo writes the log, then the routes file; redo the routes file, then the log.
    QTest::newRow("undo, the log fails at its first record") << QByteArray("undo") << true << kRecordsBefore * record;
    QTest::newRow("undo, the log fails in its second block") << QByteArray("undo") << true << (kRecordsBefore + 4096 + 700) * record + 60;
    QTest::newRow("undo, the routes file fails at the first new route") << QByteArray("undo") << false << kRoutesBefore * route;
    QTest::newRow("undo, the routes file fails at the second new route") << QByteArray("undo") << false << (kRoutesBefore + 1) * route;
    QTest::newRow("redo, the routes file fails at the second new route") << QByteArray("redo") << false << (kRoutesBefore + 1) * route;
    QTest::newRow("redo, the log fails at its first record") << QByteArray("redo") << true << kRecordsBefore * record;
    QTest::newRow("redo, the log fails in its second block") << QByteArray("redo") << true << (kRecordsBefore + 4096 + 700) * record + 60;
}

void TestImportUndoFailure::failedStepChangesNothing()
{
    QFETCH(QByteArray, step);
    QFETCH(bool, inTheLog);
    QFETCH(qint64, failAt);
    const QString csv = m_env->writeFile(QStringLiteral("import.csv"),
                                         ImportLines::csv(kImportLines, {QStringLiteral("Hill loop"), QStringLiteral("Canal"), QStringLiteral("Ridge")}));
    const QString failing = inTheLog ? m_log : m_routes;

    QProcess child;
    child.setProcessEnvironment(preloading(QStringLiteral(FAILINGWRITE_PATH)));
    child.start(QStringLiteral(CRASHCHILD_PATH), {QStringLiteral("history"), m_log});
    QCOMPARE(ask(child, {}), QByteArray("ready"));
    QCOMPARE(ask(child, "import " + csv.toLocal8Bit()), "imported " + QByteArray::number(kImportLines));
    const QByteArray logImported = ScratchDirectory::readFile(m_log);
    const QByteArray routesImported = ScratchDirectory::readFile(m_routes);
    const QByteArray logUndone = markedDeleted(logImported, PerformanceRecord::kSize, kRecordsBefore, kImportLines);
    const QByteArray routesUndone = markedDeleted(routesImported, RouteLayout::kSize, kRoutesBefore, kNewRoutes);
    if (step == "redo")
        QCOMPARE(ask(child, "undo"), QByteArray("undone"));
    const QByteArray logBefore = ScratchDirectory::readFile(m_log);
    const QByteArray routesBefore = ScratchDirectory::readFile(m_routes);
    QCOMPARE(logBefore, step == "undo" ? logImported : logUndone);
    QCOMPARE(routesBefore, step == "undo" ? routesImported : routesUndone);

    QCOMPARE(ask(child, "fail " + QByteArray::number(failAt) + ' ' + failing.toLocal8Bit()), QByteArray("failing"));
    QCOMPARE(ask(child, step), "refused Could not write to " + failing.toLocal8Bit() + ": Input/output error");
    QCOMPARE(ScratchDirectory::readFile(m_log), logBefore);
    QCOMPARE(ScratchDirectory::readFile(m_routes), routesBefore);

    // The history stayed where it was: the same step goes through on a mended disk.
    QCOMPARE(ask(child, "mend"), QByteArray("mended"));
    QCOMPARE(ask(child, step), step == "undo" ? QByteArray("undone") : QByteArray("redone"));
    QCOMPARE(ScratchDirectory::readFile(m_log), step == "undo" ? logUndone : logImported);
    QCOMPARE(ScratchDirectory::readFile(m_routes), step == "undo" ? routesUndone : routesImported);
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestImportUndoFailure)
#include "tst_importundofailure.moc"
