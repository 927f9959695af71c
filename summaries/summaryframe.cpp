#include "summaries/summaryframe.h"

#include "platform/widgets/commandmenu.h"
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
    m_view = new RowListView(this, QAbstractItemView::SingleSelection);
    m_view->setAccessibleName(QStringLiteral("Summary"));
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->setTabKeyNavigation(false);
    setCentralWidget(m_view);
    connect(m_view, &RowListView::rowMenuRequested, this, &SummaryFrame::contextMenuAt);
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

void SummaryFrame::contextMenuEvent(QContextMenuEvent* event)
{
    contextMenuAt(-1, event->globalPos());
}

void SummaryFrame::closeEvent(QCloseEvent* event)
{
    WindowPlacement::save(this, m_placementKey);
    event->accept();
}
