// The summaries' tables are built on a worker thread while the window shows that it computes:
// closing, deleting or loading another log while it computes, a change of the log before the
// table is listed (built again, so included), and a listed table that stays as it was.

#include "data/logstore.h"
#include "fixturelogs.h"
#include "loggenerator.h"
#include "modelrows.h"
#include "recordingopener.h"
#include "scratchdirectory.h"
#include "shell/logwindows.h"
#include "summaries/datesummary.h"
#include "summaries/datesummarymodel.h"
#include "summaries/routesummary.h"
#include "summaries/routesummarymodel.h"
#include "testlog.h"
#include "windowtestkit.h"

#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using ModelRows::listed;

namespace {

enum class Kind { Dates, Routes };
// The ways a window can go while its worker still runs. Only Deleted takes effect at once; the
// other two finish later, through the event loop.
enum class Ending { Closed, Deleted, AnotherLogLoaded };
enum class Change { PerformanceAdded, PerformanceDeleted, RouteEdited };

// Takes the first label found under the status bar, and the window must have one, as the result is
// used directly.
QString statusText(const SummaryFrame& window)
{
    return window.statusBar()->findChild<QLabel*>()->text();
}

} // namespace

// QtTest keeps the values of a data row as meta types, so these enums must be declared before
// addColumn and QFETCH can use them. The macro specialises a Qt template and therefore stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Change)

class TestSummaryComputing final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDirectory> m_directory;
    std::unique_ptr<LogStore> m_store;
    RecordingOpener m_opener;

    // Returns a window without a parent. The test ends it itself or leaves it to deleteWindows()
    // in cleanup().
    SummaryFrame* open(Kind kind, const DateKey& key)
    {
        if (kind == Kind::Dates)
            return new DateSummary(*m_store, m_opener, key);
        return new RouteSummary(*m_store, m_opener, key);
    }

    /** Loads a log of 200,000 workouts, so that a summary of all years takes its worker a while. */
    void loadLargeLog()
    {
        // This log replaces the small one loaded by init(), so the record and route numbers that
        // makeChange() relies on do not hold after it.
        LogGenerator generator;
        generator.records = 200'000;
        generator.routes = 20;
        m_store->loadNamed(TestLog(generator).write(m_directory->path(QStringLiteral("large/large.log"))));
    }

    // Changes the store and not a window, so the windows must learn of it from the store. The
    // numbers fit only the log that init() loads.
    void makeChange(Change which)
    {
        switch (which) {
        case Change::PerformanceAdded: {
            Performance performance;
            performance.date = Date{.day = 2, .month = 5, .year = 1998};
            performance.routeNumber = 1; // Bay
            performance.time = ElapsedTime{.hours = 0, .minutes = 40, .seconds = 0};
            // The index -1 stands for a new performance: the expected count for May rises to 3
            // instead of a record being replaced.
            m_store->savePerformance(performance, -1);
            return;
        }
        case Change::PerformanceDeleted:
            m_store->deletePerformance(4); // 31 May 1998 on the little bay
            return;
        case Change::RouteEdited: {
            // This is a copy, so the store is unchanged until saveRoute() receives it along with
            // the number of the route to replace.
            RouteRecord hill = m_store->findRouteByNumber(0)->record;
            hill.distance = 6.0f;
            hill.setDescriptionText(QStringLiteral("Up the hill twice"));
            // On a mismatch QCOMPARE leaves only this function, and the calling test goes on.
            QCOMPARE(m_store->saveRoute(hill, quint16{0}).outcome, LogStore::RouteSave::Outcome::Saved);
            return;
        }
        }
    }

private slots:
    // Month names and decimal points in the expected rows, such as "March" and "15.6", must not
    // depend on the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        m_directory = std::make_unique<ScratchDirectory>();
        QVERIFY(m_directory->isValid());
        m_store = std::make_unique<LogStore>();
        m_store->loadNamed(FixtureLogs::summaryLog().write(m_directory->path(QStringLiteral("logs/summaries.log"))));
    }

    void cleanup()
    {
        // Windows go first because they were built on the store and may still be computing from
        // it. The directory goes last, after the store that loaded its files.
        deleteWindows<SummaryFrame>();
        m_store.reset();
        m_directory.reset();
    }

    void theWindowShowsThatItComputesUntilItsRowsCome_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("rows");
        // Both counts are for all years; the tests below that open 1998 alone list fewer rows.
        QTest::newRow("date summary") << Kind::Dates << 4;
        QTest::newRow("route summary") << Kind::Routes << 4;
    }

    void theWindowShowsThatItComputesUntilItsRowsCome()
    {
        QFETCH(Kind, kind);
        QFETCH(int, rows);
        SummaryFrame* window = open(kind, DateKeys::kAllYears);
        QSignalSpy computed(window, &SummaryFrame::computed);
        // Shown at once, with its headings and no rows yet.
        QVERIFY(window->isVisible());
        // This does not race with the worker. Even a finished table is listed only once the event
        // loop runs, and that first happens in computed.wait().
        QVERIFY(window->isComputing());
        QCOMPARE(window->view()->model()->rowCount(), 0);
        QCOMPARE(statusText(*window), QStringLiteral("Computing the summary..."));

        QVERIFY(computed.wait());
        QVERIFY(!window->isComputing());
        QCOMPARE(window->view()->model()->rowCount(), rows);
        QCOMPARE(window->view()->currentIndex().row(), 0);
        QCOMPARE(statusText(*window), QStringLiteral("Click right mouse button for context menu"));
    }

    void endingTheWindowWhileItComputes_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Ending>("ending");
        for (const Kind kind : {Kind::Dates, Kind::Routes}) {
            const char* name = kind == Kind::Dates ? "date summary" : "route summary";
            QTest::addRow("%s closed", name) << kind << Ending::Closed;
            QTest::addRow("%s deleted, as at the program's end", name) << kind << Ending::Deleted;
            QTest::addRow("%s, another log loaded", name) << kind << Ending::AnotherLogLoaded;
        }
    }

    void endingTheWindowWhileItComputes()
    {
        QFETCH(Kind, kind);
        QFETCH(Ending, ending);
        loadLargeLog();
        LogWindows logWindows(*m_store);
        QPointer<SummaryFrame> window = open(kind, DateKeys::kAllYears);
        // UntilLoad ties the window to the loaded log, which is what makes the AnotherLogLoaded
        // case end it.
        logWindows.adopt(window, WindowRegistry::Lifetime::UntilLoad);
        QSignalSpy computed(window.data(), &SummaryFrame::computed);
        QVERIFY(window->isComputing());

        switch (ending) {
        case Ending::Deleted:
            // A deletion must be complete when it returns, with the worker still busy, so this
            // case has nothing to wait for and skips the checks below.
            delete window.data();
            QVERIFY(window.isNull());
            return;
        case Ending::Closed:
            window->close();
            break;
        case Ending::AnotherLogLoaded:
            m_store->loadNamed(m_directory->path(QStringLiteral("logs/other.log")));
            break;
        }
        // The window waits for its worker to stop, without holding up the event loop, then goes
        // without listing a table.
        QVERIFY(window);
        // Handles events while it waits, so the worker's end and the window's own deletion can
        // come through. The QPointer turns null when the window is destroyed.
        QTRY_VERIFY(window.isNull());
        // The spy outlives the window, so this covers its whole life.
        QCOMPARE(computed.count(), 0);
    }

    void aChangeWhileTheTableIsBuiltIsIncluded_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("routes");
        // The date rows hold month, count, total distance and average distance. The new 10 km on
        // Bay takes May from 2 performances and 13 km to 3 and 23 km, an average of 7.66667. Bay's
        // times of 40 and 50 minutes average 45.
        QTest::newRow("a performance added")
            << Change::PerformanceAdded << QStringList{"March|3|15.6|5.2", "May|3|23|7.66667"}
            << QStringList{"0:15:00|0:15:00|0:15:00|1|3|bay|Little bay", "0:25:00|0:27:30|0:30:00|2|5.2|Hill|Up the hill and back",
                           "0:40:00|0:45:00|0:50:00|2|10|Bay|Round the bay"};
        // May loses the 3 km of the little bay and keeps 10 km. That route has no other
        // performance in 1998, so its row disappears.
        QTest::newRow("a performance deleted")
            << Change::PerformanceDeleted << QStringList{"March|3|15.6|5.2", "May|1|10|10"}
            << QStringList{"0:25:00|0:27:30|0:30:00|2|5.2|Hill|Up the hill and back", "0:50:00|0:50:00|0:50:00|1|10|Bay|Round the bay"};
        // The three performances in March are all on Hill, so the total becomes 3 x 6 = 18 km. May
        // has none on it and keeps its 13 km.
        QTest::newRow("a route's distance and description edited")
            << Change::RouteEdited << QStringList{"March|3|18|6", "May|2|13|6.5"}
            << QStringList{"0:15:00|0:15:00|0:15:00|1|3|bay|Little bay", "0:25:00|0:27:30|0:30:00|2|6|Hill|Up the hill twice",
                           "0:50:00|0:50:00|0:50:00|1|10|Bay|Round the bay"};
    }

    void aChangeWhileTheTableIsBuiltIsIncluded()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, routes);
        // The cast must match the kind given to open(), which decides the type of window made.
        auto* dateSummary = static_cast<DateSummary*>(open(Kind::Dates, DateKeys::yearKey(1998)));
        auto* routeSummary = static_cast<RouteSummary*>(open(Kind::Routes, DateKeys::yearKey(1998)));
        // No event has been handled yet: whatever the workers have read, their tables are not listed.
        QVERIFY(dateSummary->isComputing() && routeSummary->isComputing());
        makeChange(change);
        // A window may stop computing only when it lists a table that includes the change, so a
        // table built from the older data would fail the comparisons below.
        QTRY_VERIFY(!dateSummary->isComputing() && !routeSummary->isComputing());
        QCOMPARE(listed(*dateSummary->model()), dates);
        QCOMPARE(listed(*routeSummary->model()), routes);
    }

    void aListedTableStaysAsItWas()
    {
        auto* dateSummary = static_cast<DateSummary*>(open(Kind::Dates, DateKeys::yearKey(1998)));
        auto* routeSummary = static_cast<RouteSummary*>(open(Kind::Routes, DateKeys::yearKey(1998)));
        QTRY_VERIFY(!dateSummary->isComputing() && !routeSummary->isComputing());
        // The rows are kept as texts, so they cannot follow a later change of the model.
        const QStringList dates = listed(*dateSummary->model());
        const QStringList routes = listed(*routeSummary->model());
        makeChange(Change::PerformanceAdded);
        makeChange(Change::RouteEdited);
        // Gives a wrongly started rebuild the chance to show itself, either as a window computing
        // again or as different rows. The two changes together would alter both tables.
        QCoreApplication::processEvents();
        QVERIFY(!dateSummary->isComputing() && !routeSummary->isComputing());
        QCOMPARE(listed(*dateSummary->model()), dates);
        QCOMPARE(listed(*routeSummary->model()), routes);
    }
};

// Real windows are shown, so this needs the full application object and not the one without a GUI.
QTEST_MAIN(TestSummaryComputing)
#include "tst_summarycomputing.moc"
