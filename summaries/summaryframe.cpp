#include "summaries/summaryframe.h"

#include "data/logstore.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/windowplacement.h"
#include "resources/strings.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

namespace {

const QString kComputingText = QStringLiteral("Computing the summary...");

} // namespace

SummaryFrame::SummaryFrame(LogStore& store, const QString& placementKey, const QString& title, int helpPanel, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_placementKey(placementKey)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    CommandMenu::setHelpPanel(this, helpPanel);
    buildView();
    buildStatusLine();
    followChanges();
}

SummaryFrame::~SummaryFrame()
{
    // The worker hands its table to this window: it ends before the window does.
    m_worker.reset();
}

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
    m_statusText = new QLabel(Strings::text(Strings::ClickRightMouseButton), this);
    m_statusText->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_statusText, 1);
}

void SummaryFrame::followChanges()
{
    connect(&m_store, &LogStore::performanceAdded, this, &SummaryFrame::logChanged);
    connect(&m_store, &LogStore::performanceChanged, this, &SummaryFrame::logChanged);
    connect(&m_store, &LogStore::performanceRemoved, this, &SummaryFrame::logChanged);
    connect(&m_store, &LogStore::routeAdded, this, &SummaryFrame::logChanged);
    connect(&m_store, &LogStore::routeChanged, this, &SummaryFrame::logChanged);
    connect(&m_store, &LogStore::routeRemoved, this, &SummaryFrame::logChanged);
}

void SummaryFrame::showModel(QAbstractItemModel* model, const std::vector<ColumnRoom>& rooms)
{
    model->setParent(this);
    m_rooms = rooms;
    m_view->setModel(model);
    fitColumns();
}

void SummaryFrame::fitColumns()
{
    // Every value is shown whole: a column is as wide as its room, or as its widest value or its
    // heading when that is wider.
    const int digit = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const ColumnRoom& room : m_rooms) {
        m_view->resizeColumnToContents(room.column);
        m_view->setColumnWidth(room.column, std::max(digit * room.digits, m_view->columnWidth(room.column)));
    }
}

void SummaryFrame::compute(SummaryWorker::Build build)
{
    m_build = std::move(build);
    startWorker();
}

void SummaryFrame::startWorker()
{
    // The worker reads the log through a pointer of its own and a copy of the routes, so that
    // nothing it uses changes under it or goes while it reads.
    m_changedMeanwhile = false;
    m_worker = std::make_unique<SummaryWorker>(m_store.performances(), m_store.routes().all(), m_build);
    connect(m_worker.get(), &SummaryWorker::built, this, &SummaryFrame::tableBuilt, Qt::QueuedConnection);
    connect(m_worker.get(), &SummaryWorker::failed, this, &SummaryFrame::reportFailure, Qt::QueuedConnection);
    connect(m_worker.get(), &SummaryWorker::finished, this, &SummaryFrame::workerFinished, Qt::QueuedConnection);
    m_statusText->setText(kComputingText);
    m_worker->start();
}

void SummaryFrame::logChanged()
{
    // What the worker reads may or may not hold the change: it reads the log again from the start.
    if (!m_worker || m_closing)
        return;
    m_changedMeanwhile = true;
    m_worker->requestStop();
}

void SummaryFrame::tableBuilt(const SummaryWorker::TablePtr& table)
{
    if (m_changedMeanwhile || m_closing)
        return;
    takeTable(*table);
    fitColumns();
    QAbstractItemModel* model = m_view->model();
    if (model->rowCount() > 0)
        m_view->setCurrentIndex(model->index(0, 0));
}

void SummaryFrame::reportFailure(const QString& text)
{
    if (m_closing || m_changedMeanwhile)
        return;
    m_failed = true;
    m_reporting = true;
    Messages::whoa(this, text);
    m_reporting = false;
    close();
}

void SummaryFrame::workerFinished()
{
    m_worker.reset();
    if (m_closing || m_failed) {
        close();
        return;
    }
    if (m_changedMeanwhile) {
        startWorker();
        return;
    }
    m_statusText->setText(Strings::text(Strings::ClickRightMouseButton));
    emit computed();
}

void SummaryFrame::place()
{
    WindowPlacement::restore(this, m_placementKey);
    WindowPlacement::cascade(this, SummaryFrame::staticMetaObject);
    show();
    WindowPlacement::bringToFront(this);
}

void SummaryFrame::contextMenuEvent(QContextMenuEvent* event)
{
    contextMenuAt(-1, event->globalPos());
}

void SummaryFrame::closeEvent(QCloseEvent* event)
{
    // While the worker runs, or a message box of this window is up, the window closes once they are done.
    if (m_reporting || m_worker) {
        m_closing = true;
        if (m_worker)
            m_worker->requestStop();
        event->ignore();
        return;
    }
    WindowPlacement::save(this, m_placementKey);
    event->accept();
}
