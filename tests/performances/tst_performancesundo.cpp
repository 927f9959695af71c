// Undo and redo from a performances window: Ctrl+Z and Ctrl+Shift+Z, the menu items and their
// hints, and every open list following the undone change.

#include "data/loghistory.h"
#include "data/rankline.h"
#include "performancestestkit.h"
#include "resources/commands.h"

#include <QStatusBar>
#include <QTableView>

using namespace PerformancesTestKit;

namespace {

const DateKey kAllYears = DateKeys::kAllYears;
const DateKey kMarch1998 = DateKeys::monthKey(1998, 3);

} // namespace

class TestPerformancesUndo final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void keysUndoAndRedoADeleteInEveryList();
    void menuItemsNameWhatTheyUndo();
    void aLoadEmptiesTheStack();

private:
    QMenu* openBackgroundMenu(PerformancesFrame* frame)
    {
        QWidget* viewport = frame->view()->viewport();
        const QPoint at(viewport->rect().width() / 2, viewport->rect().bottom() - 4);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    QString describe(std::uint32_t record) const
    {
        const Performance p = m_store->performances()->read(record);
        return RankLine::dateText(p.date) + QStringLiteral(" on ") + m_store->findRouteByNumber(p.routeNumber)->name;
    }
};

void TestPerformancesUndo::keysUndoAndRedoADeleteInEveryList()
{
    PerformancesFrame* frame = open(kAllYears);
    PerformancesFrame* march = open(kMarch1998);
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    const Records all = listed(frame);
    const Records inMarch = listed(march);

    frame->view()->selectionModel()->select(frame->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(frame->view(), Qt::Key_Delete);
    QVERIFY(m_store->performances()->read(1).isDeleted());
    QCOMPARE(listed(march).size(), inMarch.size() - 1);

    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!m_store->performances()->read(1).isDeleted());
    QCOMPARE(listed(frame), all);
    QCOMPARE(listed(march), inMarch);

    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(m_store->performances()->read(1).isDeleted());
    QVERIFY(!listed(frame).contains(1));
    QVERIFY(!listed(march).contains(1));

    // Nothing older to undo than the delete: a second Ctrl+Z after the first does nothing more.
    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(frame->view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(listed(frame), all);
}

void TestPerformancesUndo::menuItemsNameWhatTheyUndo()
{
    PerformancesFrame* frame = open(kAllYears);
    QMenu* menu = openBackgroundMenu(frame);
    QVERIFY(menu);
    QAction* undo = findAction(menu, Commands::Undo);
    QAction* redo = findAction(menu, Commands::Redo);
    QVERIFY(undo && redo);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->statusTip(), QStringLiteral("Nothing to undo"));
    menu->close();

    const QString deleted = describe(4);
    m_store->deletePerformance(4);
    menu = openBackgroundMenu(frame);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->statusTip(), QStringLiteral("Undo delete of ") + deleted);
    menu->setActiveAction(undo);
    QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Undo delete of ") + deleted);
    undo->trigger();
    menu->close();
    QVERIFY(listed(frame).contains(4));

    menu = openBackgroundMenu(frame);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->statusTip(), QStringLiteral("Redo delete of ") + deleted);
    redo->trigger();
    menu->close();
    QVERIFY(!listed(frame).contains(4));
}

void TestPerformancesUndo::aLoadEmptiesTheStack()
{
    LogHistory& history = m_store->history();
    QCOMPARE(&m_store->history(), &history);
    m_store->deletePerformance(4);
    m_store->savePerformance(m_store->performances()->read(2), 2);
    QCOMPARE(history.size(), std::size_t{2});
    QCOMPARE(history.toUndo().description, QStringLiteral("edit of ") + describe(2));
    history.undo();
    QCOMPARE(m_store->history().doneCount(), std::size_t{1});
    m_store->loadNamed(m_store->path());
    QCOMPARE(history.size(), std::size_t{0});
    QVERIFY(!history.canUndo());
    QVERIFY(!history.canRedo());
}

QTEST_MAIN(TestPerformancesUndo)
#include "tst_performancesundo.moc"
