// The graphs as the main window opens them: a Graph command of the tree and a route graph request
// each open a new graph, graphs stay when their opener closes and when another log is loaded,
// and closing the main window takes them along.

#include "fixturelogs.h"
#include "frametestkit.h"
#include "graphs/heartrategraph.h"
#include "graphs/routetimesgraph.h"
#include "graphs/weightgraph.h"
#include "resources/commands.h"
#include "windowtestkit.h"

#include <QPointer>
#include <QtTest>

class TestGraphWiring final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
        m_log = FixtureLogs::graphLog().write(m_env->path(QStringLiteral("logs/graphs.log")));
    }

    void cleanup() { m_env.reset(); }

    void graphCommandsOpenANewGraphEachTime()
    {
        auto frame = frameOn(m_log);
        frame->command(Commands::WeightGraph);
        frame->command(Commands::WeightGraph);
        frame->command(Commands::HeartRateGraph);
        QCOMPARE(openWindows<WeightGraph>().size(), 2);
        QCOMPARE(openWindows<HeartRateGraph>().size(), 1);
        QCOMPARE(openWindows<WeightGraph>().first()->windowTitle(), QStringLiteral("Weight graph for All years"));

        QWidget opener;
        frame->openWindow(WindowRequest{.kind = WindowRequest::Kind::RouteGraph, .key = DateKeys::yearKey(1998), .route = quint16{0},
                                        .owner = &opener});
        const QList<RouteTimesGraph*> routeGraphs = openWindows<RouteTimesGraph>();
        QCOMPARE(routeGraphs.size(), 1);
        QCOMPARE(routeGraphs.first()->windowTitle(), QStringLiteral("Performances of Hill for 1998"));
        QCOMPARE(routeGraphs.first()->points().size(), std::size_t(4));
    }

    void graphsStayAfterALoadAndGoWithTheMainWindow()
    {
        auto frame = frameOn(m_log);
        frame->command(Commands::WeightGraph);
        QPointer<WeightGraph> graph = openWindows<WeightGraph>().value(0);
        QVERIFY(graph);

        frame->log().loadNamed(m_env->path(QStringLiteral("logs/another.log")));
        QVERIFY(graph);
        QVERIFY(graph->isVisible());

        QVERIFY(frame->close());
        QVERIFY(!graph);
        frame.reset();
    }

private:
    std::unique_ptr<ScratchDirectory> m_env;
    QString m_log;
};

QTEST_MAIN(TestGraphWiring)
#include "tst_graphwiring.moc"
