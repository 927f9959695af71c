#include "summaries/summaryframe.h"

#include "platform/widgets/commandmenu.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/windowplacement.h"
#include "resources/helppanels.h"
#include "resources/strings.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

SummaryFrame::SummaryFrame(const QString& placementKey, const QString& title, QWidget* parent)
    : QMainWindow(parent), m_placementKey(placementKey)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    CommandMenu::setHelpPanel(this, HelpPanels::kFrameWindow);
    buildView();
    buildStatusLine();
}

SummaryFrame::~SummaryFrame() = default;

void SummaryFrame::buildView()
{
    m_view = ListView::create(this, QAbstractItemView::SingleSelection);
    m_view->setAccessibleName(QStringLiteral("Summary"));
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->setTabKeyNavigation(false);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    setCentralWidget(m_view);
}

void SummaryFrame::buildStatusLine()
{
    // Hints of highlighted menu items cover this text while they are shown.
    auto* defaultText = new QLabel(Strings::text(Strings::ClickRightMouseButton), this);
    defaultText->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(defaultText, 1);
}

void SummaryFrame::showModel(QAbstractItemModel* model, const std::vector<ColumnRoom>& rooms)
{
    model->setParent(this);
    m_view->setModel(model);
    fitColumns(rooms);
    if (model->rowCount() > 0)
        m_view->setCurrentIndex(model->index(0, 0));
}

void SummaryFrame::fitColumns(const std::vector<ColumnRoom>& rooms)
{
    // Every value is shown whole: a column is as wide as its room, or as its widest value or its
    // heading when that is wider.
    const int digit = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const ColumnRoom& room : rooms) {
        m_view->resizeColumnToContents(room.column);
        m_view->setColumnWidth(room.column, std::max(digit * room.digits, m_view->columnWidth(room.column)));
    }
}

void SummaryFrame::place()
{
    WindowPlacement::restore(this, m_placementKey);
    show();
    WindowPlacement::bringToFront(this);
}

bool SummaryFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse opens a menu on the viewport, the keyboard's menu key on the view itself.
    if ((watched == m_view->viewport() || watched == m_view) && event->type() == QEvent::ContextMenu) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        QModelIndex index;
        QPoint where;
        if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
            index = m_view->currentIndex();
            where = index.isValid() ? m_view->visualRect(index).center() : QPoint(0, 0);
        } else {
            // A click on the headings reaches the view in the view's coordinates: no row there.
            where = watched == m_view ? m_view->viewport()->mapFrom(m_view, menuEvent->pos()) : menuEvent->pos();
            index = watched == m_view ? QModelIndex() : m_view->indexAt(where);
        }
        contextMenuAt(index.isValid() ? index.row() : -1, m_view->viewport()->mapToGlobal(where));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void SummaryFrame::contextMenuEvent(QContextMenuEvent* event)
{
    contextMenuAt(-1, event->globalPos());
}

void SummaryFrame::closeEvent(QCloseEvent* event)
{
    WindowPlacement::save(this, m_placementKey);
    event->accept();
}
