/*
 * Shows the performances of one date key in a list that can be sorted and filtered while it is
 * still being filled. The feed fills the model; a filter text makes the view swap to a second
 * model built on the first, and the helpers from shownCount to shownIndex answer for whichever of
 * the two is in the view, so that a row number means a row as displayed. Menus and keys end in
 * runCommand, which turns a target into such a row. A close that comes while the loader runs or a
 * message box is up is only remembered in m_closing and carried out later.
 */
#include "performances/performancesframe.h"

#include "data/logstore.h"
#include "data/performancerecord.h"
#include "data/units.h"
#include "performances/performancesfeed.h"
#include "performances/performancesfiltermodel.h"
#include "performances/performancesmodel.h"
#include "performances/viewrowkeeper.h"
#include "platform/cerror.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/windowplacement.h"
#include "resources/commands.h"
#include "resources/helppanels.h"
#include "resources/strings.h"
#include "shell/logcommands.h"
#include "shell/windowcommands.h"
#include "shell/windowopener.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>

using namespace Commands;

namespace {

std::vector<CommandMenuItem> rowMenuItems()
{
    return {
        {RouteMenu, QStringLiteral("~Route"), {{OpenRoute, QStringLiteral("~Open..."), {}}, {GraphRouteTimes, QStringLiteral("Graph ~Times"), {}}}},
        {CreateAnother, QStringLiteral("Create ~Another"), {}},
        {DeletePerformance, QStringLiteral("~Delete\tDel"), {}},
    };
}

std::vector<CommandMenuItem> backgroundMenuItems()
{
    return {
        WindowCommands::createMenu(),
        {SortMenu, QStringLiteral("S~ort"),
         {{SortByDate, QStringLiteral("~Date"), {}},
          {SortByDateDescending, QStringLiteral("Date D~escending"), {}},
          {SortByTime, QStringLiteral("~Time"), {}},
          {SortByRoute, QStringLiteral("~Route"), {}}}},
        WindowCommands::summaryMenu(),
        WindowCommands::graphMenu(),
    };
}

std::vector<CommandMenuItem> backgroundMenuWithLogItems()
{
    std::vector<CommandMenuItem> items = backgroundMenuItems();
    items.push_back(CommandMenuItem{0, {}, {}});
    for (CommandMenuItem& item : LogCommands::menuItems())
        items.push_back(std::move(item));
    items.push_back(CommandMenuItem{0, {}, {}});
    items.push_back(CommandMenuItem{FilterPerformances, QStringLiteral("~Filter...\tCtrl+F"), {}});
    return items;
}

} // namespace

PerformancesFrame::PerformancesFrame(LogStore& store, WindowOpener& opener, const DateKey& key, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_opener(opener), m_key(key), m_commands(this, opener, key, &store)
{
    // An accepted close deletes the window, so closeEvent has to refuse one while the loader or a
    // message box is still at work.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Strings::text(Strings::Performances) + Strings::text(Strings::For) + DateKeys::dateKeyLabel(key));
    CommandMenu::setHelpPanel(this, HelpPanels::kPerformancesWindow);

    buildView();
    buildMenus();
    buildStatusLine();

    resize(640, 420);
    WindowPlacement::restore(this, QLatin1String(kPlacementKey));

    // Needs the model from buildView, and its signals are connected before start() so that none of
    // the fill is missed.
    m_feed = new PerformancesFeed(m_store, m_key, *m_model, this);
    connect(m_feed, &PerformancesFeed::progressChanged, this, &PerformancesFrame::showProgress);
    connect(m_feed, &PerformancesFeed::loadFinished, this, &PerformancesFrame::fillEnded);
    connect(m_feed, &PerformancesFeed::routeMissing, this, &PerformancesFrame::reportMissingRoute);
    connect(m_feed, &PerformancesFeed::loadFailed, this, &PerformancesFrame::reportFailure);
    buildFilter();
    m_feed->start();
}

PerformancesFrame::~PerformancesFrame() = default;

void PerformancesFrame::buildView()
{
    m_model = new PerformancesModel(this);
    m_model->setDistanceUnit(readDistanceUnit());
    m_view = new RowListView(this, QAbstractItemView::ExtendedSelection);
    m_view->setAccessibleName(QStringLiteral("Performances"));
    m_view->setModel(m_model);
    QHeaderView* header = m_view->horizontalHeader();
    // A click on a heading sorts as the Sort menu does; the arrow shows the order in force.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    connect(header, &QHeaderView::sectionClicked, this, &PerformancesFrame::sortByHeading);
    // Widths are counted in digits of the view's font, so they follow its size: a digit of 7
    // pixels makes the Date column 84 wide.
    const int digit = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    m_view->setColumnWidth(PerformancesModel::DateColumn, digit * 12);
    m_view->setColumnWidth(PerformancesModel::TimeColumn, digit * 10);
    // The Distance heading names the unit: the column is at least as wide as the heading.
    m_view->setColumnWidth(PerformancesModel::DistanceColumn, std::max(digit * 10, header->sectionSizeHint(PerformancesModel::DistanceColumn)));
    m_view->setColumnWidth(PerformancesModel::PaceColumn, digit * 9);
    m_view->setColumnWidth(PerformancesModel::RouteColumn, digit * 16);
    m_view->installEventFilter(this);
    connect(m_view, &RowListView::rowMenuRequested, this, &PerformancesFrame::showMenuFor);
    connect(m_view, &RowListView::rowActivated, this, &PerformancesFrame::openRow);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_filterLine = new QLineEdit(central);
    m_filterLine->setPlaceholderText(QStringLiteral("Filter by route name or notes"));
    m_filterLine->setClearButtonEnabled(true);
    m_filterLine->setMaxLength(PerformanceRecord::kNotesSize);
    m_filterLine->hide();
    m_filterLine->installEventFilter(this);
    layout->addWidget(m_filterLine);
    layout->addWidget(m_view);
    setCentralWidget(central);
    showSortIndicator();
    connect(m_model, &PerformancesModel::sorted, this, &PerformancesFrame::showSortIndicator);
    // These two work as a pair: the first notes a record while the old row numbers hold, the
    // second scrolls to it under the new ones.
    connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, &PerformancesFrame::noteRowsInView);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &PerformancesFrame::keepRowsInView);
}

void PerformancesFrame::buildFilter()
{
    // Made after the feed, so that the filter sees a change of the log once the list has it.
    m_filter = new PerformancesFilterModel(*m_model, m_store, this);
    m_rowKeeper = std::make_unique<ViewRowKeeper>(m_view, [this](int row) { return shownRow(row).index; });
    connect(m_filter, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (m_view->model() == m_filter)
            m_rowKeeper->note();
    });
    // The first reset after a new text brings that text's rows, so the view changes over here.
    // Later resets, from further parts of the scan or changes of the log, only keep the view where
    // it was.
    connect(m_filter, &QAbstractItemModel::modelReset, this, [this] {
        if (m_view->model() == m_filter)
            m_rowKeeper->restore();
        if (m_filterTextToShow)
            showFilterFromTop();
    });
    connect(m_filterLine, &QLineEdit::textChanged, this, &PerformancesFrame::applyFilter);
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, &PerformancesFrame::showFilter);
    addAction(find);
}

void PerformancesFrame::showFilter()
{
    m_filterLine->show();
    m_filterLine->setFocus(Qt::ShortcutFocusReason);
    m_filterLine->selectAll();
}

void PerformancesFrame::clearFilter()
{
    // Clearing the line emits textChanged, and through applyFilter the view gets the full model
    // back. On a line already empty no signal comes, and none is needed.
    m_filterLine->clear();
    m_filterLine->hide();
    m_view->setFocus(Qt::OtherFocusReason);
}

void PerformancesFrame::applyFilter(const QString& text)
{
    // Set before setText() is called, which may reset the filter model before it returns, as it
    // does for a log without records.
    m_filterTextToShow = !text.isEmpty();
    // The full model goes back in first: setText() empties the filter model for an empty text, and
    // the view would show a bare list.
    if (text.isEmpty() && isFiltered())
        showModel(m_model);
    // The filter lists the rows of a text at the next turn of the event loop, not on the keystroke;
    // until then the list shows what it showed.
    m_filter->setText(text);
}

void PerformancesFrame::showFilterFromTop()
{
    m_filterTextToShow = false;
    if (!isFiltered())
        showModel(m_filter);
    // A new text shows its rows from the top, with the current row kept if it is among them.
    m_view->scrollToTop();
    if (m_view->currentIndex().isValid())
        m_view->scrollTo(m_view->currentIndex());
}

// Asks the view rather than the filter: between a keystroke and the first reset there is a text
// already, but the view still shows the full model.
bool PerformancesFrame::isFiltered() const
{
    return m_view->model() == m_filter;
}

void PerformancesFrame::showModel(QAbstractItemModel* model)
{
    // The header lays out its columns anew for another model, so the widths the user set are
    // carried over.
    std::vector<int> widths;
    for (int c = 0; c < PerformancesModel::ColumnCount; ++c)
        widths.push_back(m_view->columnWidth(c));
    // The keeper reads rows through shownRow(), which goes by the model in the view. note()
    // therefore has to run before setModel() and restore() after it.
    m_rowKeeper->note();
    QItemSelectionModel* old = m_view->selectionModel();
    m_view->setModel(model);
    // setModel() gives the view a new selection model but does not delete the old one, so each
    // change of model would leave another behind.
    old->deleteLater();
    for (int c = 0; c < PerformancesModel::ColumnCount; ++c)
        m_view->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    showSortIndicator();
    m_rowKeeper->restore();
}

int PerformancesFrame::shownCount() const
{
    return isFiltered() ? m_filter->rowCount() : m_model->rowCount();
}

const PerformanceRow& PerformancesFrame::shownRow(int row) const
{
    return isFiltered() ? m_filter->rowAt(row) : m_model->rowAt(row);
}

std::optional<int> PerformancesFrame::shownRowOf(std::uint32_t record) const
{
    return isFiltered() ? m_filter->findRecord(record) : m_model->findRecord(record);
}

QModelIndex PerformancesFrame::shownIndex(int row, int column) const
{
    return m_view->model()->index(row, column);
}

void PerformancesFrame::buildMenus()
{
    // The row menu acts on the row it was opened for, even if that row is not selected; the other
    // menu and the keys act on the selection.
    m_rowMenu = CommandMenu::build(this, rowMenuItems(), [this](int command) { runCommand(command, Target::MenuRow); });
    m_backgroundMenu = CommandMenu::build(this, backgroundMenuWithLogItems(), [this](int command) { runCommand(command, Target::Selection); });
    LogCommands::attach(this, m_backgroundMenu, m_store);
    CommandMenu::addFrameAccelerators(this, [this](int command) { runCommand(command, Target::Selection); });
}

void PerformancesFrame::buildStatusLine()
{
    m_defaultText = new QLabel(Strings::text(Strings::ClickRightMouseButton), this);
    m_defaultText->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_defaultText, 1);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setFormat(Strings::text(Strings::LoadingPerformances) + QStringLiteral(" %p%"));
    // Measured with the widest number, 100, in place of %p, so that the text fits at every
    // percentage.
    m_progress->setMinimumWidth(m_progress->fontMetrics().horizontalAdvance(m_progress->format().replace(QStringLiteral("%p"), QStringLiteral("100"))) + 40);
    statusBar()->addPermanentWidget(m_progress);
    m_progressTimer.setSingleShot(true);
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] { m_progress->setValue(m_percent); });
}

// Keeps the newest value and lets a running timer be: if 10, 11 and 12 arrive within its 100 ms,
// the bar is set once, to 12.
void PerformancesFrame::showProgress(int percent)
{
    m_percent = percent;
    if (!m_progressTimer.isActive())
        m_progressTimer.start();
}

bool PerformancesFrame::isLoading() const
{
    return m_feed->isLoading();
}

bool PerformancesFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filterLine && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            clearFilter();
            return true;
        }
        // Enter or Down goes on to the rows let through.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down) {
            // A current row is kept; with none the first row is picked, so that the arrow keys and
            // Enter have a place to start from.
            if (shownCount() > 0 && !m_view->currentIndex().isValid())
                m_view->selectionModel()->setCurrentIndex(shownIndex(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_view->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // Escape in the list ends a filter as it does in the filter line.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_filterLine->isVisible()) {
            clearFilter();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void PerformancesFrame::contextMenuEvent(QContextMenuEvent* event)
{
    m_menuRecord.reset();
    m_backgroundMenu->popup(event->globalPos());
}

void PerformancesFrame::showMenuFor(int row, const QPoint& globalPos)
{
    if (row < 0) {
        m_menuRecord.reset();
        m_backgroundMenu->popup(globalPos);
        return;
    }
    // The record is remembered, not the row: rows may be inserted or moved while the menu is open,
    // and targetRow() looks the row up again.
    m_menuRecord = shownRow(row).index;
    m_rowMenu->popup(globalPos);
}

std::optional<int> PerformancesFrame::firstSelectedRow() const
{
    std::optional<int> first;
    // The ranges need not come in the order of the rows: for 8 to 9 followed by 2 to 4 the answer
    // is 2.
    for (const QItemSelectionRange& range : m_view->selectionModel()->selection()) {
        if (!first || range.top() < *first)
            first = range.top();
    }
    return first;
}

std::optional<int> PerformancesFrame::targetRow(Target target) const
{
    if (target == Target::Selection) {
        if (const std::optional<int> first = firstSelectedRow())
            return first;
        // With nothing selected, the row with the focus frame: the one Enter opens.
        const QModelIndex current = m_view->currentIndex();
        return current.isValid() ? std::optional<int>(current.row()) : std::nullopt;
    }
    // The row may have gone while its menu was open.
    return m_menuRecord ? shownRowOf(*m_menuRecord) : std::nullopt;
}

void PerformancesFrame::runCommand(int command, Target target)
{
    const std::optional<int> row = targetRow(target);
    // m_commands gets the first try, with the route of the target row or none; only a command it
    // does not take reaches the switch.
    if (m_commands.run(command, row ? std::optional<quint16>(shownRow(*row).route) : std::nullopt))
        return;
    switch (command) {
    case SortByDate:
        sortList(PerformancesModel::Order::DateAscending);
        break;
    case SortByDateDescending:
        sortList(PerformancesModel::Order::DateDescending);
        break;
    case SortByTime:
        sortList(PerformancesModel::Order::Time);
        break;
    case SortByRoute:
        sortList(PerformancesModel::Order::Route);
        break;
    case DeletePerformance:
        if (row)
            deleteRow(*row);
        break;
    case FilterPerformances:
        showFilter();
        break;
    default:
        // F3 and any other command do nothing here.
        break;
    }
}

void PerformancesFrame::noteRowsInView()
{
    // An earlier anchor is dropped first, so that after each early return below keepRowsInView()
    // moves nothing.
    m_anchor.reset();
    // Rows that the fill merges in above push the others down: what the user looks at stays in
    // view. Until the user scrolls or picks a row the newest rows show, wherever they come from.
    if (!m_feed || !m_feed->isLoading() || m_model->rowCount() == 0 || isFiltered())
        return;
    const int top = std::max(0, m_view->rowAt(0));
    const QModelIndex current = m_view->currentIndex();
    // rowAt() gives -1 when the rows end above the view's lower edge; any current row from the top
    // one on is in view then.
    const int bottom = m_view->rowAt(m_view->viewport()->height() - 1);
    const bool pickedInView = current.isValid() && m_view->selectionModel()->isSelected(current) && current.row() >= top
        && (bottom < 0 || current.row() <= bottom);
    if (!pickedInView && top == 0)
        return;
    // A picked row outranks the top row as anchor. With row 40 on top and row 45 picked,
    // rowsFromTop is 5; if its record is at row 1045 after the merge, keepRowsInView() puts row
    // 1040 on top.
    const int anchorRow = pickedInView ? current.row() : top;
    m_anchor = Anchor{.record = m_model->rowAt(anchorRow).index, .rowsFromTop = anchorRow - top};
}

void PerformancesFrame::keepRowsInView()
{
    if (!m_anchor)
        return;
    const Anchor anchor = *m_anchor;
    m_anchor.reset();
    const std::optional<int> row = m_model->findRecord(anchor.record);
    if (!row)
        return;
    // Held at 0 when too few rows are left above the record: at row 3 with rowsFromTop 5 the
    // difference would be -2.
    const int top = std::max(0, *row - anchor.rowsFromTop);
    // The scroll bar learns of the rows just listed only when the view lays out.
    m_view->doItemsLayout();
    m_view->scrollTo(m_model->index(top, 0), QAbstractItemView::PositionAtTop);
}

void PerformancesFrame::sortList(PerformancesModel::Order order)
{
    m_model->requestSort(order);
    // The arrow goes by the pending order, so it can change at once and need not wait for the sort
    // to end.
    showSortIndicator();
}

bool PerformancesFrame::isSorting() const
{
    return m_model->isSorting();
}

void PerformancesFrame::sortByHeading(int column)
{
    using Order = PerformancesModel::Order;
    switch (column) {
    // Compared with the pending order, not the one in force, so a second click turns the order
    // round even while the first sort is under way.
    case PerformancesModel::DateColumn:
        // Newest first on the first click, and each further click turns the order round.
        sortList(m_model->pendingOrder() == Order::DateDescending ? Order::DateAscending : Order::DateDescending);
        break;
    case PerformancesModel::TimeColumn:
        sortList(Order::Time);
        break;
    case PerformancesModel::RouteColumn:
        sortList(Order::Route);
        break;
    // The header moves the arrow to a clicked section by itself, so it has to be put back.
    default:
        // Distance, pace and description have no order of their own; the arrow stays where it was.
        showSortIndicator();
        break;
    }
}

void PerformancesFrame::showSortIndicator()
{
    using Order = PerformancesModel::Order;
    int column = PerformancesModel::DateColumn;
    Qt::SortOrder direction = Qt::AscendingOrder;
    switch (m_model->pendingOrder()) {
    case Order::DateAscending:
        break;
    case Order::DateDescending:
        direction = Qt::DescendingOrder;
        break;
    case Order::Time:
        column = PerformancesModel::TimeColumn;
        break;
    case Order::Route:
        column = PerformancesModel::RouteColumn;
        break;
    }
    m_view->horizontalHeader()->setSortIndicator(column, direction);
}

void PerformancesFrame::openRow(int row)
{
    if (row < 0 || row >= shownCount())
        return;
    const std::uint32_t record = shownRow(row).index;
    // The model knows only its own row numbers, so a row of the filter is translated first: row 3
    // of a filter showing 2, 5, 9 and 14 is row 14 there.
    m_model->markInUse(isFiltered() ? m_filter->sourceRow(row) : row);
    m_opener.openWindow(WindowRequest{
        .kind = WindowRequest::Kind::PerformanceDialog,
        .key = m_key,
        .performanceIndex = static_cast<qint64>(record),
        .owner = this,
    });
}

void PerformancesFrame::deleteRow(int row)
{
    try {
        m_store.deletePerformance(shownRow(row).index);
    } catch (const CError& error) {
        Messages::whoa(this, error.text());
        return;
    }
    // This counts on the row having left the list already, so that its number now means the row
    // that came after it.
    selectRowAfterDelete(row);
}

void PerformancesFrame::selectRowAfterDelete(int row)
{
    // The row that took the deleted one's place (or the last row) is selected and current, so
    // that Delete again deletes it.
    const int rows = shownCount();
    if (rows == 0)
        return;
    // When row 4 of rows 0 to 4 is deleted, 4 rows remain and min(4, 3) picks row 3; after
    // deleting row 2 it picks row 2 again, the one that moved up.
    const QModelIndex next = shownIndex(std::min(row, rows - 1), 0);
    m_view->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(next);
    m_view->setFocus(Qt::OtherFocusReason);
}

void PerformancesFrame::fillEnded(bool)
{
    m_progressTimer.stop();
    m_progress->hide();
    emit loadFinished();
    // Carries out a close put off while the loader ran. If a message box is up, closeEvent()
    // refuses once more and the report function closes after it.
    if (m_closing)
        close();
}

void PerformancesFrame::reportMissingRoute()
{
    if (m_closing)
        return;
    // closeEvent() checks this flag: a close accepted during the message box would delete the
    // window under it.
    m_reporting = true;
    Messages::whoa(this, QStringLiteral("Couldn't find a route in the routes file"));
    m_reporting = false;
    // If the loader still runs, this close is refused too, and fillEnded() repeats it.
    close();
}

void PerformancesFrame::reportFailure(const QString& text)
{
    if (m_closing)
        return;
    m_reporting = true;
    Messages::whoa(this, text);
    m_reporting = false;
    // Unlike a missing route, a failure leaves the window open with the rows listed so far, unless
    // a close was asked for meanwhile.
    if (m_closing)
        close();
}

void PerformancesFrame::closeEvent(QCloseEvent* event)
{
    // While a message box of this window is up, the window closes once the box has gone.
    if (m_reporting) {
        m_closing = true;
        event->ignore();
        return;
    }
    if (m_feed->isLoading()) {
        // The loader is asked to stop just once; further attempts to close are refused until the
        // fill has ended.
        if (!m_closing) {
            m_closing = true;
            m_feed->requestStop();
        }
        event->ignore();
        return;
    }
    m_closing = true;
    WindowPlacement::save(this, QLatin1String(kPlacementKey));
    event->accept();
}
