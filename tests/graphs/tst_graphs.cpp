// The weight, heart-rate and route times graphs as the program opens them, through the registry,
// over a fixture log: titles, captions, formats, help, their points, a double-click that opens
// the right record, a route deleted meanwhile, and graphs that outlive the window that asked.

#include "data/logstore.h"
#include "fixturelogs.h"
#include "graphs/graphplot.h"
#include "graphs/graphregistration.h"
#include "graphs/heartrategraph.h"
#include "graphs/performancegraph.h"
#include "graphs/routetimesgraph.h"
#include "graphs/weightgraph.h"
#include "graphtestkit.h"
#include "platform/widgets/commandmenu.h"
#include "recordingopener.h"
#include "resources/helppanels.h"
#include "shell/windowregistry.h"
#include "windowtestkit.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <memory>

using namespace GraphTestKit;
using Kind = WindowRequest::Kind;
using Indexes = QList<std::uint32_t>;

// Opens graph windows from a WindowRequest and checks what they show and what they do afterwards.
// init loads a LogStore from a newly written fixture log and fills m_registry; open() looks up a
// kind there and calls its create with the store and m_opener. A test then reads the plot or
// double-clicks it at the place centreOf gives, and finds the outcome in m_opener.requests or in
// the boxes MessageBoxCloser has collected. cleanup deletes the graphs that are still open before
// the store they were created with.
Q_DECLARE_METATYPE(DateKey)
Q_DECLARE_METATYPE(WindowRequest::Kind)

namespace {

// A point without a record is listed as ~0U, which matches none of the expected indexes.
Indexes recordsOf(const GraphSeries& points)
{
    Indexes indexes;
    for (std::size_t i = 0; i < points.size(); ++i)
        indexes.append(points.recordIndex(i).value_or(~0U));
    return indexes;
}

} // namespace

class TestGraphs final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_directory = std::make_unique<ScratchDirectory>();
        const QString log = FixtureLogs::graphLog().write(m_directory->path(QStringLiteral("logs/graphs.log")));
        m_store = std::make_unique<LogStore>();
        m_store->loadNamed(log);
        // The registry is a member and outlives a single test, so it is replaced by an empty one
        // before the graph kinds are registered again.
        m_registry = WindowRegistry();
        registerGraphWindows(m_registry);
        // Requests left by the test before would upset the counts and positions checked below.
        m_opener.requests.clear();
    }

    void cleanup()
    {
        // A graph's menu is a top-level widget too, and goes with its graph.
        QList<QPointer<GraphWindow>> graphs;
        // The graphs are collected before the first is deleted, because deleting one also destroys
        // its menu, which is in this same list; deleting inside this loop could leave it reading a
        // widget that is gone.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* graph = qobject_cast<GraphWindow*>(widget))
                graphs.append(graph);
        }
        // A graph that has gone in the meantime leaves its QPointer null, and deleting null does
        // nothing.
        for (const QPointer<GraphWindow>& graph : graphs)
            delete graph.data();
        // The store goes after the graphs, which were given it in their WindowContext, and the
        // directory with the log files goes last.
        m_store.reset();
        m_directory.reset();
    }

    // A route of -1 means that the request carries none; see open().
    void eachGraphOpensWithItsSettings_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<DateKey>("key");
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("valueCaption");
        QTest::addColumn<GraphValueFormat>("format");
        QTest::addColumn<int>("helpPanel");
        QTest::addColumn<Indexes>("records");
        QTest::newRow("weight of 1998") << Kind::WeightGraph << DateKeys::yearKey(1998) << -1 << "Weight graph for 1998" << "Weight"
                                        << GraphValueFormat::Number << HelpPanels::kBodyGraph << Indexes{4, 0, 5, 7, 2};
        QTest::newRow("heart rate of all years") << Kind::HeartRateGraph << DateKeys::kAllYears << -1 << "Heart rate graph for All years"
                                                 << "Heart rate" << GraphValueFormat::Number << HelpPanels::kBodyGraph << Indexes{1, 4, 0, 5, 6};
        QTest::newRow("weight of a month") << Kind::WeightGraph << DateKeys::monthKey(1998, 3) << -1 << "Weight graph for March 1998"
                                           << "Weight" << GraphValueFormat::Number << HelpPanels::kBodyGraph << Indexes{0, 5, 7};
        QTest::newRow("times on Hill, all years") << Kind::RouteGraph << DateKeys::kAllYears << 0 << "Performances of Hill for All years"
                                                  << "Time" << GraphValueFormat::ElapsedTime << HelpPanels::kRouteGraph << Indexes{4, 0, 5, 7};
        // A route without times in the period still opens a window, with no points in it. A route
        // that no longer exists gives no window at all, as aDeletedRouteOpensNothing checks.
        QTest::newRow("times on Lake in 1998: none") << Kind::RouteGraph << DateKeys::yearKey(1998) << 1 << "Performances of Lake for 1998"
                                                     << "Time" << GraphValueFormat::ElapsedTime << HelpPanels::kRouteGraph << Indexes{};
    }

    void eachGraphOpensWithItsSettings()
    {
        QFETCH(Kind, kind);
        QFETCH(DateKey, key);
        QFETCH(int, route);
        QFETCH(QString, title);
        QFETCH(QString, valueCaption);
        QFETCH(GraphValueFormat, format);
        QFETCH(int, helpPanel);
        QFETCH(Indexes, records);
        // The cast gives null both when no window was made and when it is of another class, so the
        // check below covers the two cases.
        auto* graph = qobject_cast<PerformanceGraph*>(open(kind, key, route));
        QVERIFY(graph);
        QVERIFY(graph->isVisible());
        QCOMPARE(graph->windowTitle(), title);
        QCOMPARE(graph->plot()->pointSetCaption(), QStringLiteral("Performances"));
        QCOMPARE(graph->plot()->horizontalCaption(), QStringLiteral("Date"));
        QCOMPARE(graph->plot()->verticalCaption(), valueCaption);
        QCOMPARE(graph->plot()->valueFormat(), format);
        // toInt() gives 0 for a property that was not set, so a graph without a help panel fails
        // here.
        QCOMPARE(graph->property(CommandMenu::kHelpPanelProperty).toInt(), helpPanel);
        QCOMPARE(graph->statusStrip()->text(), QStringLiteral("Double-click on blue square to see the performance"));
        QCOMPARE(recordsOf(graph->points()), records);
        // A graph belongs to no window, so none that closes takes it along; it goes when closed.
        QCOMPARE(graph->parentWidget(), nullptr);
        QVERIFY(graph->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(m_registry.find(kind)->lifetime, WindowRegistry::Lifetime::UntilQuit);
    }

    void doubleClickOpensTheRightRecordAfterADeletedOne()
    {
        auto* graph = qobject_cast<PerformanceGraph*>(open(Kind::WeightGraph, DateKeys::kAllYears, -1));
        QVERIFY(graph);
        // The size is fixed and the window shown before centreOf is asked, since a point's place
        // in pixels depends on the plot's layout.
        graph->resize(720, 440);
        QVERIFY(QTest::qWaitForWindowExposed(graph));
        GraphPlot& plot = *graph->plot();
        // Points 1 and 2 are records 0 and 5, both of 5 March 1998; point 0 is record 4 of 1 February,
        // stored after them and after the deleted record 3.
        for (const std::size_t point : {std::size_t(1), std::size_t(2), std::size_t(0), std::size_t(0)})
            QTest::mouseDClick(&plot, Qt::LeftButton, Qt::NoModifier, centreOf(plot, point));
        // A wrong count ends the test here, before the four requests are read by position.
        QCOMPARE(m_opener.requests.size(), std::size_t(4));
        const QList<qint64> opened{m_opener.requests[0].performanceIndex, m_opener.requests[1].performanceIndex,
                                   m_opener.requests[2].performanceIndex, m_opener.requests[3].performanceIndex};
        QCOMPARE(opened, (QList<qint64>{0, 5, 4, 4}));
        QCOMPARE(m_opener.requests[0].kind, Kind::PerformanceDialog);
    }

    void renderedGraphsShowABlueSquarePerPoint_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("route");
        QTest::newRow("weight") << Kind::WeightGraph << -1;
        QTest::newRow("heart rate") << Kind::HeartRateGraph << -1;
        QTest::newRow("route times") << Kind::RouteGraph << 0;
    }

    void renderedGraphsShowABlueSquarePerPoint()
    {
        QFETCH(Kind, kind);
        QFETCH(int, route);
        auto* graph = qobject_cast<GraphWindow*>(open(kind, DateKeys::kAllYears, route));
        QVERIFY(graph);
        graph->resize(720, 440);
        QVERIFY(QTest::qWaitForWindowExposed(graph));
        GraphPlot& plot = *graph->plot();
        if (kind == Kind::RouteGraph)
            plot.trendAction()->setChecked(false); // the line runs through the squares
        const QImage image = rendered(plot);
        // Without points the loop below would check nothing and the test would pass.
        QVERIFY(!plot.points().empty());
        for (std::size_t i = 0; i < plot.points().size(); ++i)
            QVERIFY2(isSquareBlue(image.pixel(centreOf(plot, i))), qPrintable(QString::number(i)));
        // A counter-check two pixels or so below the plot's lower edge, halfway across, where no
        // square belongs: it fails if isSquareBlue accepts any colour.
        QVERIFY(!isSquareBlue(image.pixel(plot.plotRect().center().toPoint() + QPoint(0, int(plot.plotRect().height() / 2) + 2))));
    }

    void routeTimesCarryTheirRunningAverage()
    {
        auto* graph = qobject_cast<RouteTimesGraph*>(open(Kind::RouteGraph, DateKeys::kAllYears, 0));
        QVERIFY(graph);
        // With four points, the window of five is not yet full, so each average covers the points
        // so far: (2820 + 2710) / 2 = 2765, 9253 / 3 = 3084.33 and 11893 / 4 = 2973.25.
        const std::vector<float>& trend = graph->plot()->trendLine();
        // 2820, 2710, 3723, 2640 seconds, in date order.
        QCOMPARE(QList<float>(trend.begin(), trend.end()), (QList<float>{2820, 2765, 3084.3333F, 2973.25F}));
        QVERIFY(graph->plot()->isTrendShown());
        QCOMPARE(graph->plot()->trendCaption(), QStringLiteral("Average of last 5"));
        // Point 2 is the run of 3723 s: 3600 + 2 * 60 + 3, which reads 1:02:03.
        QCOMPARE(graph->plot()->toolTipText(2), QStringLiteral("Mar 05 98: 1:02:03"));
    }

    void aDeletedRouteOpensNothing()
    {
        m_store->removeRoute(1);
        // The closer has to exist before open() is called, as the message box appears during that
        // call.
        MessageBoxCloser closer;
        QCOMPARE(open(Kind::RouteGraph, DateKeys::kAllYears, 1), nullptr);
        QCOMPARE(closer.boxes().size(), std::size_t(1));
        QCOMPARE(closer.boxes()[0].text, QStringLiteral("The route no longer exists."));
    }

    void aRouteRequestWithoutARouteOpensNothing()
    {
        const WindowRegistry::Entry* entry = m_registry.find(Kind::RouteGraph);
        // Finding the entry is checked by itself, so that the null below is known to come from
        // create. open() returns null for a kind that is not registered too.
        QVERIFY(entry);
        QCOMPARE(entry->create(WindowContext{.log = *m_store, .opener = m_opener, .mainWindow = nullptr},
                               WindowRequest{.kind = Kind::RouteGraph, .key = DateKeys::kAllYears}),
                 nullptr);
    }

    void graphsLiveOnAfterTheirOpenerAndAreSnapshots()
    {
        auto opener = std::make_unique<QWidget>();
        opener->show();
        // QPointers, because these windows may be deleted during the test, and the checks need to
        // see that as null. The two requests are alike and still have to give two windows.
        QPointer<QWidget> first = open(Kind::WeightGraph, DateKeys::kAllYears, -1, opener.get());
        QPointer<QWidget> second = open(Kind::WeightGraph, DateKeys::kAllYears, -1, opener.get());
        QVERIFY(first && second && first != second);
        // Destroying the widget named as owner must not take the graphs along.
        opener.reset();
        QVERIFY(first && second && first->isVisible());

        // The new performance has a date and a weight, so it would belong in a weight graph of all
        // years; the graph already open keeps the six points it was made with.
        Performance added;
        added.date = Date{1, 1, 2001};
        added.weight = 80;
        m_store->savePerformance(added, -1);
        QCOMPARE(qobject_cast<GraphWindow*>(first.data())->points().size(), std::size_t(6));

        first->close();
        // Closing a window with WA_DeleteOnClose deletes it later, from the event loop, so the
        // check has to wait and let events run.
        QTRY_VERIFY(first.isNull());
        QVERIFY(second);
    }

    void aGraphOfALogNoLongerOpenOpensNoPerformance()
    {
        auto* graph = qobject_cast<PerformanceGraph*>(open(Kind::WeightGraph, DateKeys::kAllYears, -1));
        QVERIFY(graph);
        graph->resize(720, 440);
        QVERIFY(QTest::qWaitForWindowExposed(graph));
        // The record indexes held by the graph belong to the first log. Point 0 is record 4 there,
        // and in another log that number would name a different performance or none.
        m_store->loadNamed(m_directory->path(QStringLiteral("logs/another.log")));
        QVERIFY(graph->isVisible());
        MessageBoxCloser closer;
        QTest::mouseDClick(graph->plot(), Qt::LeftButton, Qt::NoModifier, centreOf(*graph->plot(), 0));
        // The double-click has to end in the message box and must not reach the opener.
        QVERIFY(m_opener.requests.empty());
        QCOMPARE(closer.boxes().size(), std::size_t(1));
        QCOMPARE(closer.boxes()[0].title, QStringLiteral("Whoa!"));
    }

    void helpHasThePanelsOfTheGraphs()
    {
        // QFINDTESTDATA looks for the file relative to the test, so moving either of them means
        // changing this path.
        const QByteArray help = ScratchDirectory::readFile(QFINDTESTDATA("../../resources/help/korvalo-help.html"));
        QVERIFY(!help.isEmpty());
        // These are the panel numbers eachGraphOpensWithItsSettings expects on the windows; the
        // help page needs an anchor named after each for the help to land there.
        for (const int panel : {HelpPanels::kBodyGraph, HelpPanels::kRouteGraph})
            QVERIFY2(help.contains("<a name=\"" + QByteArray::number(panel) + "\">"), qPrintable(QString::number(panel)));
    }

private:
    // Returns null when the kind is not registered or when create makes no window, so callers
    // check the result before using it.
    QWidget* open(Kind kind, const DateKey& key, int route, QWidget* owner = nullptr)
    {
        const WindowRegistry::Entry* entry = m_registry.find(kind);
        if (!entry)
            return nullptr;
        WindowRequest request{.kind = kind, .key = key, .owner = owner};
        // Route 0 is a real route, Hill, so a negative number marks "none" and leaves the
        // request's route unset.
        if (route >= 0)
            request.route = quint16(route);
        return entry->create(WindowContext{.log = *m_store, .opener = m_opener, .mainWindow = nullptr}, request);
    }

    std::unique_ptr<ScratchDirectory> m_directory;
    std::unique_ptr<LogStore> m_store;
    WindowRegistry m_registry;
    // Keeps the requests in the order they were made, which lets a test read them by position.
    RecordingOpener m_opener;
};

// The graphs are widgets and need a QApplication, which this main creates.
QTEST_MAIN(TestGraphs)
#include "tst_graphs.moc"
