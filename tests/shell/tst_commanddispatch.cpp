// The dispatch that the windows share: a command on the log runs on the log, a command that opens
// a window asks for it with the window's node and the row's route, and anything else, or a row
// command given on no row, is left to the window.

#include "data/logstore.h"
#include "recordingopener.h"
#include "resources/commands.h"
#include "shell/commanddispatch.h"

#include <QWidget>
#include <QtTest>

#include <optional>

using Kind = WindowRequest::Kind;

Q_DECLARE_METATYPE(std::optional<quint16>)
Q_DECLARE_METATYPE(WindowRequest::Kind)

class TestCommandDispatch final : public QObject {
    Q_OBJECT

private slots:
    void windowCommands_data();
    void windowCommands();
    void logCommandsNeedALog_data();
    void logCommandsNeedALog();
};

void TestCommandDispatch::windowCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<std::optional<quint16>>("rowRoute");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<std::optional<quint16>>("route");

    const std::optional<quint16> noRow;
    const std::optional<quint16> row7 = 7;
    QTest::newRow("create route") << int(Commands::CreateRoute) << noRow << true << Kind::RouteDialog << noRow;
    // A command that is not about a row leaves the row's route out of its request.
    QTest::newRow("date summary on a row") << int(Commands::DateSummary) << row7 << true << Kind::DateSummary << noRow;
    QTest::newRow("open route") << int(Commands::OpenRoute) << row7 << true << Kind::RouteDialog << row7;
    QTest::newRow("graph times") << int(Commands::GraphRouteTimes) << row7 << true << Kind::RouteGraph << row7;
    QTest::newRow("create another") << int(Commands::CreateAnother) << row7 << true << Kind::PerformanceDialog << row7;
    // Without a row a row command must not open a form for a new route.
    QTest::newRow("open route on no row") << int(Commands::OpenRoute) << noRow << false << Kind::RouteDialog << noRow;
    QTest::newRow("the window's own") << int(Commands::SortByDate) << row7 << false << Kind::Performances << noRow;
}

void TestCommandDispatch::windowCommands()
{
    QFETCH(int, command);
    QFETCH(std::optional<quint16>, rowRoute);
    QFETCH(bool, opens);
    QFETCH(Kind, kind);
    QFETCH(std::optional<quint16>, route);

    QWidget window;
    RecordingOpener opener;
    const DateKey key = DateKeys::monthKey(2024, 5);
    const CommandDispatch dispatch(&window, opener, key);
    QCOMPARE(dispatch.run(command, rowRoute), opens);
    QCOMPARE(opener.requests.size(), std::size_t(opens ? 1 : 0));
    if (!opens)
        return;
    const WindowRequest& request = opener.requests.front();
    QCOMPARE(request.kind, kind);
    QCOMPARE(request.key, key);
    QCOMPARE(request.route, route);
    QCOMPARE(request.performanceIndex, qint64{-1});
    QCOMPARE(request.owner, &window);
}

void TestCommandDispatch::logCommandsNeedALog_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("undo") << int(Commands::Undo);
    QTest::newRow("redo") << int(Commands::Redo);
}

void TestCommandDispatch::logCommandsNeedALog()
{
    QFETCH(int, command);

    QWidget window;
    RecordingOpener opener;
    LogStore log;
    // With nothing to undo or redo the log is left as it is, but the command was the log's.
    QVERIFY(CommandDispatch(&window, opener, DateKeys::kAllYears, &log).run(command));
    // A window without the log leaves it to itself.
    QVERIFY(!CommandDispatch(&window, opener, DateKeys::kAllYears).run(command));
    QVERIFY(opener.requests.empty());
}

QTEST_MAIN(TestCommandDispatch)
#include "tst_commanddispatch.moc"
