// The list view of the windows, offscreen: which row a right-click, the Menu key and Shift+F10
// ask the menu of and where, which row Enter and a double-click open, and that none of it is
// passed on to the window around the list.

#include "platform/widgets/rowlistview.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

namespace {

constexpr int kRows = 5;
constexpr int kNoRow = -1;

enum class Gesture {
    RightClickOnRow,
    RightClickBelowTheRows,
    RightClickOnTheHeadings,
    MenuKey,
    ShiftF10,
    KeyboardMenuEvent,
    F10,
};

enum class Opening { Return, Enter, DoubleClickOnRow, DoubleClickBelowTheRows };

/** The window around the list: counts the menu requests that the list lets through to it. */
class Window final : public QWidget {
public:
    int menuEvents = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        ++menuEvents;
        event->accept();
    }
};

} // namespace

Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Opening)

class TestRowListView final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuRequests_data();
    void menuRequests();
    void openings_data();
    void openings();
    void nothingIsEditedInPlace();

private:
    QPoint rowCentre(int row) const;
    /** A point of the rows' area below the last row. */
    QPoint belowTheRows() const;
    static void sendMenuEvent(QWidget* widget, QContextMenuEvent::Reason reason, const QPoint& pos);

    Window* m_window = nullptr;
    RowListView* m_view = nullptr;
    QStandardItemModel* m_model = nullptr;
};

void TestRowListView::init()
{
    m_window = new Window;
    m_view = new RowListView(m_window, QAbstractItemView::SingleSelection);
    m_model = new QStandardItemModel(kRows, 2, m_view);
    for (int row = 0; row < kRows; ++row) {
        m_model->setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
        m_model->setItem(row, 1, new QStandardItem(QString::number(row * 10)));
    }
    m_view->setModel(m_model);
    m_view->setGeometry(0, 0, 320, 300);
    m_window->resize(320, 300);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_view->setFocus();
    QVERIFY(belowTheRows().y() < m_view->viewport()->height());
}

void TestRowListView::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

QPoint TestRowListView::rowCentre(int row) const
{
    return m_view->visualRect(m_model->index(row, 0)).center();
}

QPoint TestRowListView::belowTheRows() const
{
    const QRect last = m_view->visualRect(m_model->index(kRows - 1, 0));
    return QPoint(last.center().x(), last.bottom() + last.height());
}

void TestRowListView::sendMenuEvent(QWidget* widget, QContextMenuEvent::Reason reason, const QPoint& pos)
{
    QContextMenuEvent event(reason, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
}

void TestRowListView::menuRequests_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<bool>("requested");

    // A click asks for the row under the mouse, whichever row is current.
    QTest::newRow("right-click on a row") << Gesture::RightClickOnRow << 0 << 2 << true;
    QTest::newRow("right-click below the rows") << Gesture::RightClickBelowTheRows << 1 << kNoRow << true;
    // The headings lie over where the first row would be in the view's own coordinates.
    QTest::newRow("right-click on the headings") << Gesture::RightClickOnTheHeadings << 0 << kNoRow << true;
    // The keys ask for the current row, wherever the mouse is.
    QTest::newRow("menu key") << Gesture::MenuKey << 3 << 3 << true;
    QTest::newRow("shift+f10") << Gesture::ShiftF10 << 3 << 3 << true;
    QTest::newRow("menu event from the keyboard") << Gesture::KeyboardMenuEvent << 4 << 4 << true;
    QTest::newRow("menu key, no current row") << Gesture::MenuKey << kNoRow << kNoRow << true;
    QTest::newRow("keyboard menu event, no current row") << Gesture::KeyboardMenuEvent << kNoRow << kNoRow << true;
    QTest::newRow("f10 alone") << Gesture::F10 << 3 << kNoRow << false;
}

void TestRowListView::menuRequests()
{
    QFETCH(Gesture, gesture);
    QFETCH(int, currentRow);
    QFETCH(int, expectedRow);
    QFETCH(bool, requested);

    if (currentRow >= 0)
        m_view->setCurrentIndex(m_model->index(currentRow, 0));
    else
        m_view->setCurrentIndex({});
    QSignalSpy spy(m_view, &RowListView::rowMenuRequested);
    QWidget* viewport = m_view->viewport();
    QHeaderView* headings = m_view->horizontalHeader();
    // Where the menu is to open: at the click, at the current row, or at the corner of the rows.
    QPoint expectedAt = viewport->mapToGlobal(currentRow >= 0 ? rowCentre(currentRow) : QPoint(0, 0));
    switch (gesture) {
    case Gesture::RightClickOnRow:
        sendMenuEvent(viewport, QContextMenuEvent::Mouse, rowCentre(expectedRow));
        expectedAt = viewport->mapToGlobal(rowCentre(expectedRow));
        break;
    case Gesture::RightClickBelowTheRows:
        sendMenuEvent(viewport, QContextMenuEvent::Mouse, belowTheRows());
        expectedAt = viewport->mapToGlobal(belowTheRows());
        break;
    case Gesture::RightClickOnTheHeadings: {
        const QPoint at(headings->sectionViewportPosition(1) + 5, headings->height() / 2);
        sendMenuEvent(headings->viewport(), QContextMenuEvent::Mouse, at);
        expectedAt = headings->viewport()->mapToGlobal(at);
        break;
    }
    case Gesture::MenuKey:
        QTest::keyClick(m_view, Qt::Key_Menu);
        break;
    case Gesture::ShiftF10:
        QTest::keyClick(m_view, Qt::Key_F10, Qt::ShiftModifier);
        break;
    case Gesture::KeyboardMenuEvent:
        // As the window system sends it for the menu key: at the mouse, which is over another row.
        sendMenuEvent(m_view, QContextMenuEvent::Keyboard, m_view->viewport()->mapTo(m_view, rowCentre(1)));
        break;
    case Gesture::F10:
        QTest::keyClick(m_view, Qt::Key_F10);
        break;
    }

    QCOMPARE(m_window->menuEvents, 0);
    QCOMPARE(spy.count(), requested ? 1 : 0);
    if (requested) {
        QCOMPARE(spy.at(0).at(0).toInt(), expectedRow);
        QCOMPARE(spy.at(0).at(1).toPoint(), expectedAt);
    }
}

void TestRowListView::openings_data()
{
    QTest::addColumn<Opening>("opening");
    QTest::addColumn<int>("expectedRow");

    QTest::newRow("return") << Opening::Return << 3;
    QTest::newRow("enter") << Opening::Enter << 3;
    QTest::newRow("double-click on a row") << Opening::DoubleClickOnRow << 1;
    QTest::newRow("double-click below the rows") << Opening::DoubleClickBelowTheRows << kNoRow;
}

void TestRowListView::openings()
{
    QFETCH(Opening, opening);
    QFETCH(int, expectedRow);

    m_view->setCurrentIndex(m_model->index(3, 0));
    QSignalSpy spy(m_view, &RowListView::rowActivated);
    const auto doubleClick = [this](const QPoint& at) {
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, at);
    };
    switch (opening) {
    case Opening::Return:
        QTest::keyClick(m_view, Qt::Key_Return);
        break;
    case Opening::Enter:
        QTest::keyClick(m_view, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Opening::DoubleClickOnRow:
        doubleClick(rowCentre(expectedRow));
        break;
    case Opening::DoubleClickBelowTheRows:
        doubleClick(belowTheRows());
        break;
    }

    // A double-click on no row opens nothing.
    const QList<QList<QVariant>> expected = expectedRow == kNoRow ? QList<QList<QVariant>>() : QList<QList<QVariant>>{{expectedRow}};
    QCOMPARE(QList<QList<QVariant>>(spy), expected);
}

void TestRowListView::nothingIsEditedInPlace()
{
    // The items of this model can be edited: the list must still open the row, not an editor.
    m_view->setCurrentIndex(m_model->index(2, 0));
    QTest::keyClick(m_view, Qt::Key_F2);
    QTest::keyClick(m_view, Qt::Key_X);
    QVERIFY(m_view->viewport()->findChildren<QLineEdit*>().isEmpty());
    QCOMPARE(m_model->item(2, 0)->text(), QStringLiteral("row 2"));
    QCOMPARE(m_view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(m_view->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!m_view->showGrid());
    QVERIFY(!m_view->verticalHeader()->isVisible());
}

QTEST_MAIN(TestRowListView)
#include "tst_rowlistview.moc"
