// The filter line of a performances window on the fixture log: Ctrl+F shows it, route names and
// notes are matched whatever their case, Escape clears it, and commands, changes of the log and
// the star act on the rows the user sees.

#include "data/formats.h"
#include "loggenerator.h"
#include "performances/performancesfiltermodel.h"
#include "performancestestkit.h"
#include "resources/commands.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QLineEdit>
#include <QTableView>

using namespace PerformancesTestKit;

namespace {

const DateKey kAllYears = DateKeys::kAllYears;
constexpr quint16 kHill = 0;
constexpr quint16 kLake = 1;

/** The records the view shows, top to bottom. */
Records shown(const PerformancesFrame* frame)
{
    Records records;
    const QAbstractItemModel* model = frame->view()->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        records.append(model == frame->filterModel() ? frame->filterModel()->rowAt(r).index : frame->model()->rowAt(r).index);
    }
    return records;
}

} // namespace

class TestPerformancesFilter final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { tearDown(); }

    void ctrlFShowsTheLine();
    void theMenuItemShowsTheLine();
    void textLetsThroughRouteNamesAndNotes_data();
    void textLetsThroughRouteNamesAndNotes();
    void aKeystrokeOnlyStartsTheWork();
    void escapeClearsAndGivesTheFocusBack();
    void deleteActsOnTheRowSeen();
    void rowMenuActsOnTheRowSeen();
    void deleteKeyInTheLineEditsTheText();
    void changesWhileFilteredFollowTheText();
    void sortAndStarWorkOnTheFilteredRows();
    void aLargeLogIsFilteredInPartsAndChangesMeanwhileWin();

private:
    PerformancesFrame* openActive();
    void filterBy(PerformancesFrame* frame, const QString& text);
    void storeNotes(std::uint32_t record, const QString& notes);
};

void TestPerformancesFilter::init()
{
    setUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Notes to look for: record 5 (Lake) and record 6 (River).
    storeNotes(5, QStringLiteral("Windy at the DAM"));
    storeNotes(6, QStringLiteral("easy jog, hilly end"));
}

PerformancesFrame* TestPerformancesFilter::openActive()
{
    PerformancesFrame* frame = open(kAllYears);
    new QAbstractItemModelTester(frame->filterModel(), QAbstractItemModelTester::FailureReportingMode::QtTest, frame);
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame))
        return nullptr;
    return frame;
}

void TestPerformancesFilter::filterBy(PerformancesFrame* frame, const QString& text)
{
    QTest::keyClick(frame, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(frame->filterLine()->isVisible());
    frame->filterLine()->selectAll();
    QTest::keyClicks(frame->filterLine(), text);
    QTRY_VERIFY(!frame->filterModel()->isSearching());
}

void TestPerformancesFilter::storeNotes(std::uint32_t record, const QString& notes)
{
    Performance p = m_store->performances()->read(record);
    p.setNotesText(notes);
    m_store->savePerformance(p, record);
}

void TestPerformancesFilter::ctrlFShowsTheLine()
{
    PerformancesFrame* frame = openActive();
    QVERIFY(frame);
    QVERIFY(!frame->filterLine()->isVisible());
    QTest::keyClick(frame->view(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(frame->filterLine()->isVisible());
    QVERIFY(frame->filterLine()->hasFocus());
    QCOMPARE(shown(frame), (Records{7, 4, 2, 1, 5, 6, 0}));
}

void TestPerformancesFilter::theMenuItemShowsTheLine()
{
    PerformancesFrame* frame = openActive();
    QVERIFY(frame);
    QWidget* viewport = frame->view()->viewport();
    const QPoint at(viewport->rect().width() / 2, viewport->rect().bottom() - 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* item = findAction(menu, Commands::FilterPerformances);
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("&Filter...\tCtrl+F"));
    QCOMPARE(item->statusTip(), QStringLiteral("Show only the performances whose route name or notes hold a text"));
    item->trigger();
    menu->close();
    QVERIFY(frame->filterLine()->isVisible());
    QVERIFY(frame->filterLine()->hasFocus());
}

void TestPerformancesFilter::textLetsThroughRouteNamesAndNotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Records>("records");

    // Listed newest first: 7, 4, 2, 1, 5, 6, 0. Hill is 7, 2, 1; Lake 5, 0; River 4, 6.
    QTest::newRow("a route name") << QStringLiteral("Hill") << Records{7, 2, 1, 6};
    QTest::newRow("a route name in another case") << QStringLiteral("lAKE") << Records{5, 0};
    QTest::newRow("part of a name") << QStringLiteral("ive") << Records{4, 6};
    QTest::newRow("notes") << QStringLiteral("windy") << Records{5};
    QTest::newRow("notes in another case") << QStringLiteral("dam") << Records{5};
    QTest::newRow("notes across a blank") << QStringLiteral("jog, H") << Records{6};
    QTest::newRow("nothing") << QStringLiteral("marathon") << Records{};
}

void TestPerformancesFilter::textLetsThroughRouteNamesAndNotes()
{
    QFETCH(QString, text);
    QFETCH(Records, records);

    PerformancesFrame* frame = openActive();
    QVERIFY(frame);
    filterBy(frame, text);
    QCOMPARE(frame->filterModel()->text(), text);
    QCOMPARE(shown(frame), records);
}

void TestPerformancesFilter::aKeystrokeOnlyStartsTheWork()
{
    PerformancesFrame* frame = openActive();
    QVERIFY(frame);
    const Records all = shown(frame);
    QTest::keyClick(frame, Qt::Key_F, Qt::ControlModifier);
    // The keystroke lists nothing itself: the whole list stays, never an empty one, until the
    // filter's rows come at a later turn of the event loop.
    QTest::keyClick(frame->filterLine(), Qt::Key_L);
    QCOMPARE(shown(frame), all);
    QTRY_VERIFY(!frame->filterModel()->isSearching());
    const Records ofL{7, 2, 1, 5, 6, 0}; // Hill, Lake and the notes "hilly end"
    QCOMPARE(shown(frame), ofL);
    // The next key narrows the rows once they are read; meanwhile those of "l" stay.
    QTest::keyClick(frame->filterLine(), Qt::Key_A);
    QCOMPARE(shown(frame), ofL);
    QTRY_COMPARE(shown(frame), (Records{5, 0}));
}

void TestPerformancesFilter::escapeClearsAndGivesTheFocusBack()
{
    PerformancesFrame* frame = openActive();
    QVERIFY(frame);
    filterBy(frame, QStringLiteral("lake"));
    QCOMPARE(shown(frame), (Records{5, 0}));
    // The current row stays the record it was.
    frame->view()->setFocus();
    frame->view()->selectionModel()->setCurrentIndex(frame->view()->model()->index(1, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    frame->filterLine()->setFocus();
    QTest::keyClick(frame->filterLine(), Qt::Key_Escape);
    QVERIFY(!frame->filterLine()->isVisible());
    QVERIFY(frame->filterLine()->text().isEmpty());
    QVERIFY(frame->view()->hasFocus());
    QCOMPARE(frame->view()->model(), frame->model());
    QCOMPARE(shown(frame), (Records{7, 4, 2, 1, 5, 6, 0}));
    QCOMPARE(frame->model()->rowAt(frame->view()->currentIndex().row()).index, 0u);
    // Escape in the list ends a filter too.
    filterBy(frame, QStringLiteral("river"));
    QCOMPARE(shown(frame), (Records{4, 6}));
    frame->view()->setFocus();
    QTest::keyClick(frame->view(), Qt::Key_Escape);
    QVERIFY(!frame->filterLine()->isVisible());
    QCOMPARE(shown(frame), (Records{7, 4, 2, 1, 5, 6, 0}));
    // The column widths stay as they were.
    QVERIFY(frame->view()->columnWidth(PerformancesModel::TimeColumn) > frame->view()->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")));
}

void TestPerformancesFilter::deleteActsOnTheRowSeen()
{
    PerformancesFrame* frame = openActive();
    QVERIFY(frame);
    filterBy(frame, QStringLiteral("hill"));
    QCOMPARE(shown(frame), (Records{7, 2, 1, 6}));
    // The second row seen is record 2; in the whole list the second row is record 4.
    frame->view()->setFocus();
    frame->view()->selectionModel()->setCurrentIndex(frame->view()->model()->index(1, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(frame->view(), Qt::Key_Delete);
    QVERIFY(m_store->performances()->read(2).isDeleted());
    QVERIFY(!m_store->performances()->read(4).isDeleted());
    QCOMPARE(shown(frame), (Records{7, 1, 6}));
    // The row that took its place is the next to go.
    QCOMPARE(frame->filterModel()->rowAt(frame->view()->currentIndex().row()).index, 1u);
    // Enter opens the row seen, too.
    m_opener.requests.clear();
    QTest::keyClick(frame->view(), Qt::Key_Return);
    QCOMPARE(m_opener.requests.size(), std::size_t{1});
    QCOMPARE(m_opener.requests.front().performanceIndex, qint64(1));
}

void TestPerformancesFilter::rowMenuActsOnTheRowSeen()
{
    PerformancesFrame* frame = openActive();
    QVERIFY(frame);
    filterBy(frame, QStringLiteral("lake"));
    QCOMPARE(shown(frame), (Records{5, 0}));
    // The second row seen is record 0; in the whole list the second row is record 4.
    QWidget* viewport = frame->view()->viewport();
    const QPoint at = frame->view()->visualRect(frame->view()->model()->index(1, 1)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    m_opener.requests.clear();
    findAction(menu, Commands::CreateAnother)->trigger();
    QCOMPARE(m_opener.requests.size(), std::size_t{1});
    QCOMPARE(m_opener.requests.front().route, std::optional<quint16>(kLake));
    findAction(menu, Commands::DeletePerformance)->trigger();
    menu->close();
    QVERIFY(m_store->performances()->read(0).isDeleted());
    QVERIFY(!m_store->performances()->read(4).isDeleted());
    QCOMPARE(shown(frame), (Records{5}));
}

void TestPerformancesFilter::deleteKeyInTheLineEditsTheText()
{
    PerformancesFrame* frame = openActive();
    QVERIFY(frame);
    filterBy(frame, QStringLiteral("lake"));
    frame->view()->selectionModel()->setCurrentIndex(frame->view()->model()->index(0, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    frame->filterLine()->setFocus();
    frame->filterLine()->setCursorPosition(0);
    QTest::keyClick(frame->filterLine(), Qt::Key_Delete);
    QCOMPARE(frame->filterLine()->text(), QStringLiteral("ake"));
    for (const std::uint32_t record : {0u, 5u})
        QVERIFY(!m_store->performances()->read(record).isDeleted());
}

void TestPerformancesFilter::changesWhileFilteredFollowTheText()
{
    PerformancesFrame* frame = openActive();
    QVERIFY(frame);
    filterBy(frame, QStringLiteral("lake"));
    // A new Lake row matches by its route, a Hill row with "lakeside" in its notes by its notes,
    // and a plain Hill row stays hidden.
    const std::uint32_t lake = m_store->savePerformance(performanceOn(Date{1, 6, 1998}, kLake, ElapsedTime{0, 55, 0}), -1);
    Performance lakeside = performanceOn(Date{2, 6, 1998}, kHill, ElapsedTime{0, 50, 0});
    lakeside.setNotesText(QStringLiteral("Past the LAKESIDE cafe"));
    const std::uint32_t byNotes = m_store->savePerformance(lakeside, -1);
    const std::uint32_t hidden = m_store->savePerformance(performanceOn(Date{3, 6, 1998}, kHill, ElapsedTime{0, 50, 0}), -1);
    QCOMPARE(shown(frame), (Records{byNotes, lake, 5, 0}));
    // An edit that takes the text out of the notes hides the row; one that puts it in shows it.
    lakeside.setNotesText(QStringLiteral("Past the cafe"));
    m_store->savePerformance(lakeside, byNotes);
    QCOMPARE(shown(frame), (Records{lake, 5, 0}));
    Performance plain = m_store->performances()->read(hidden);
    plain.setNotesText(QStringLiteral("lake"));
    m_store->savePerformance(plain, hidden);
    QCOMPARE(shown(frame), (Records{hidden, lake, 5, 0}));
    // A delete and its undo.
    m_store->deletePerformance(5);
    QCOMPARE(shown(frame), (Records{hidden, lake, 0}));
    QVERIFY(m_store->history().undo());
    QCOMPARE(shown(frame), (Records{hidden, lake, 5, 0}));
    // Cleared, the rows that were hidden are back.
    frame->clearFilter();
    QCOMPARE(int(shown(frame).size()), 10);
}

void TestPerformancesFilter::sortAndStarWorkOnTheFilteredRows()
{
    PerformancesFrame* frame = openActive();
    QVERIFY(frame);
    filterBy(frame, QStringLiteral("hill"));
    frame->model()->sortBy(PerformancesModel::Order::Time);
    QCOMPARE(shown(frame), (Records{6, 2, 1, 7}));
    const QAbstractItemModel* model = frame->view()->model();
    Records starred;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (!model->data(model->index(r, PerformancesModel::TimeColumn), Qt::DecorationRole).value<QIcon>().isNull())
            starred.append(frame->filterModel()->rowAt(r).index);
    }
    QCOMPARE(starred, (Records{6, 2}));
    // The best of Hill moves to record 1 once record 2 has gone.
    m_store->deletePerformance(2);
    QCOMPARE(model->data(model->index(1, PerformancesModel::TimeColumn), Qt::ToolTipRole).toString(), QStringLiteral("Best time on Hill"));
    QCOMPARE(frame->filterModel()->rowAt(1).index, 1u);
}

void TestPerformancesFilter::aLargeLogIsFilteredInPartsAndChangesMeanwhileWin()
{
    // 300,000 records: the notes come in five parts from several threads, and the rows are
    // collected by several threads too.
    const QString directory = m_directory->path(QStringLiteral("big"));
    QDir().mkpath(directory);
    LogGenerator generator;
    generator.records = 300000;
    generator.deletedEvery = 7;
    generator.writeRoutes(directory);
    generator.writePerformances(QDir(directory).filePath(QStringLiteral("big.log")));
    m_store->loadNamed(QDir(directory).filePath(QStringLiteral("big.log")));
    PerformancesFrame* frame = openActive();
    QVERIFY(frame);
    QCOMPARE(frame->model()->rowCount(), 300000 - 300000 / 7);

    // "Workout 1234" is in the notes of 1234, 12340-12349 and 123400-123499, less the deleted.
    QTest::keyClick(frame, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(frame->filterLine(), QStringLiteral("WORKOUT 1234"));
    // A change made while the notes are read wins over what the scan read of the record.
    Performance renamed = m_store->performances()->read(123401);
    renamed.setNotesText(QStringLiteral("Easy"));
    m_store->savePerformance(renamed, 123401);
    Performance found = m_store->performances()->read(250001);
    found.setNotesText(QStringLiteral("workout 1234 again"));
    m_store->savePerformance(found, 250001);
    QTRY_VERIFY(!frame->filterModel()->isSearching());

    QSet<std::uint32_t> expected;
    const auto file = m_store->performances();
    file->forEachLive(0, file->count(), [&expected](std::uint32_t index, const Performance& p) {
        if (p.notesText().contains(QStringLiteral("workout 1234"), Qt::CaseInsensitive))
            expected.insert(index);
        return true;
    });
    QVERIFY(expected.contains(250001));
    QVERIFY(!expected.contains(123401));
    const Records seen = shown(frame);
    QCOMPARE(QSet<std::uint32_t>(seen.begin(), seen.end()), expected);
    QCOMPARE(seen.size(), qsizetype(expected.size()));
    // In the window's order, newest first.
    for (qsizetype i = 1; i < seen.size(); ++i) {
        const Date later = file->read(seen[i - 1]).date;
        const Date earlier = file->read(seen[i]).date;
        QVERIFY(Formats::dateSortKey(later) >= Formats::dateSortKey(earlier));
    }
}

QTEST_MAIN(TestPerformancesFilter)
#include "tst_performancesfilter.moc"
