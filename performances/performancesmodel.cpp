/*
 * Holds the performances of one window as a table in a chosen order and answers the view's
 * requests for text, font, star and tip from it. A row carries its date, time and route number;
 * what the route adds is looked up by that number in m_routes. New and changed rows find their
 * place by binary search or by one merge, which works only while m_rows is sorted by m_order. Long
 * lists are sorted by a worker on a copy, and its result is taken only if m_generation is still
 * the one the copy was made under.
 */
#include "performances/performancesmodel.h"

#include "data/formats.h"
#include "performances/performancerowsort.h"
#include "resources/strings.h"

#include <QDate>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QLocale>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

QString dateText(const Date& date)
{
    // QDate rejects a date that is not in the calendar: year 2003, month 13, day 5 falls through
    // to the plain form and shows as 2003-13-05.
    const QDate shown(date.year, date.month, date.day);
    if (shown.isValid())
        return QLocale().toString(shown, QLocale::ShortFormat);
    // A damaged record still shows what it holds.
    return QString::asprintf("%u-%02u-%02u", unsigned{date.year}, unsigned{date.month}, unsigned{date.day});
}

/** A small gold star, drawn once: the mark of a route's best time beside the time. */
QIcon starIcon()
{
    // Built on the first call rather than at program start, because a QPixmap needs the running
    // GUI application.
    static const QIcon icon = [] {
        constexpr int kSide = 16;
        QPixmap pixmap(kSide, kSide);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between an outer radius of 7.5 and an inner one
        // of 3.2. The first angle is -90 degrees, which is up since y grows downwards: it gives
        // the point (8, 1). The extra half pixel in y makes up for the lower tips reaching less
        // far from the centre than the top one.
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 == 0 ? kSide / 2.0 - 0.5 : kSide / 5.0;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(kSide / 2.0 + radius * std::cos(angle), kSide / 2.0 + 0.5 + radius * std::sin(angle));
        }
        painter.setPen(QPen(QColor(0x9a, 0x6b, 0x00), 1));
        painter.setBrush(QColor(0xf5, 0xb4, 0x00));
        painter.drawPolygon(star);
        return QIcon(pixmap);
    }();
    return icon;
}

QFont inUseFont()
{
    QFont font;
    font.setBold(true);
    return font;
}

} // namespace

/**
 * A sort on a worker thread: a copy of the rows in; out, the rows sorted and for each old
 * position its new one, so that taking the result on the window's thread costs next to nothing.
 */
struct PerformancesModel::SortJob {
    std::vector<PerformanceRow> rows;
    // Filled only for a sort by route. It is the job's own copy, so the model may rebuild its
    // ranks while the worker reads these.
    std::vector<quint32> routeRanks;
    Order order = Order::DateDescending;
    // The model's m_generation when the copying of the rows began; a difference later means that
    // the copy is out of date.
    std::uint64_t generation = 0;
    std::vector<PerformanceRow> sortedRows;
    std::vector<int> newRowOf;

    void run()
    {
        // The permutation names, for each new place, the old position of its row; newRowOf is its
        // inverse. Positions {2, 0, 1} put old row 2 first and give newRowOf {1, 2, 0}.
        const std::vector<std::uint32_t> positions = PerformanceRowSort::permutation(rows, PerformanceRowOrder(order, &routeRanks));
        // This vector becomes the model's m_rows by a swap, so it gets a quarter more room: rows
        // added afterwards need not move the whole list at once.
        sortedRows.reserve(rows.size() + rows.size() / 4);
        newRowOf.resize(rows.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            sortedRows.push_back(rows[positions[i]]);
            newRowOf[positions[i]] = static_cast<int>(i);
        }
        rows = {};
    }
};

PerformancesModel::PerformancesModel(QObject* parent) : QAbstractTableModel(parent) {}

PerformancesModel::~PerformancesModel()
{
    // The worker posts through m_sortsDone, so it must have ended before the members are
    // destroyed. It looks for no stop request, so closing may wait for the rest of a sort.
    if (m_sortThread.joinable())
        m_sortThread.join();
}

int PerformancesModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below a cell, so a valid parent gets zero, as it does for the columns.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PerformancesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PerformancesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PerformanceRow& row = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return text(row, index.column());
    case Qt::TextAlignmentRole:
        if (index.column() == TimeColumn || index.column() == DistanceColumn || index.column() == PaceColumn)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::FontRole:
        if (row.inUse())
            return inUseFont();
        return {};
    // The star stands beside the time rather than in its text, so the time reads and copies as it is.
    case Qt::DecorationRole:
        if (index.column() == TimeColumn && isStarred(row))
            return starIcon();
        return {};
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (index.column() == TimeColumn && isStarred(row))
            return bestTimeTip(row);
        if (index.column() == PaceColumn)
            return paceTip(row);
        return {};
    default:
        return {};
    }
}

// An empty std::function throws when called, so m_isRouteBest is tested first. It is asked by
// record number and not by the row's place, so a sort leaves the stars with their rows. A time of
// zero gets no star.
bool PerformancesModel::isStarred(const PerformanceRow& row) const
{
    return m_isRouteBest && row.time.totalSeconds() > 0 && m_isRouteBest(row.index);
}

// In the rich text form the name is escaped, so that a "<" in it is shown and not parsed, and
// white-space:pre keeps runs of spaces that HTML would otherwise fold into one.
QString PerformancesModel::bestTimeTip(const PerformanceRow& row) const
{
    const auto found = m_routes.constFind(row.route);
    const QString text = QStringLiteral("Best time on ") + (found != m_routes.cend() ? found->name : QString());
    // A tool tip takes text that looks like markup as rich text: a route name is shown as typed.
    if (Qt::mightBeRichText(text))
        return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
    return text;
}

// Without a known route or a pace text there is no tip at all, rather than a unit standing alone.
QString PerformancesModel::paceTip(const PerformanceRow& row) const
{
    const auto found = m_routes.constFind(row.route);
    if (found == m_routes.cend())
        return {};
    const QString pace = Formats::paceText(*found, row.time, row.distanceUnit());
    if (pace.isEmpty())
        return {};
    return pace + QLatin1Char(' ') + Units::paceUnitName(static_cast<PaceUnit>(found->paceUnits));
}

// An empty function takes the stars away. The whole time column is announced, since a new function
// may answer differently for any row.
void PerformancesModel::setRouteBest(std::function<bool(std::uint32_t)> isRouteBest)
{
    m_isRouteBest = std::move(isRouteBest);
    if (!m_rows.empty())
        emit dataChanged(index(0, TimeColumn), index(rowCount() - 1, TimeColumn), {Qt::DecorationRole, Qt::ToolTipRole});
}

void PerformancesModel::routeBestMoved(quint16 number)
{
    // One signal for the whole column: the view paints again only the rows it shows, and asks
    // those whether they hold a best, so no row of a million is walked.
    if (m_rows.empty() || !m_routes.contains(number))
        return;
    emit dataChanged(index(0, TimeColumn), index(rowCount() - 1, TimeColumn), {Qt::DecorationRole, Qt::ToolTipRole});
}

// Date and time come from the row itself and show even when its route is not in m_routes; the
// other columns are then left empty.
QString PerformancesModel::text(const PerformanceRow& row, int column) const
{
    if (column == DateColumn)
        return dateText(row.date);
    if (column == TimeColumn)
        return Formats::timeText(row.time);
    const auto found = m_routes.constFind(row.route);
    if (found == m_routes.cend())
        return {};
    switch (column) {
    case DistanceColumn:
        return Formats::distanceText(*found);
    case PaceColumn:
        return Formats::paceText(*found, row.time, row.distanceUnit());
    case RouteColumn:
        return found->name;
    case DescriptionColumn:
        return found->description;
    default:
        return {};
    }
}

QVariant PerformancesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole) {
        const bool number = section == TimeColumn || section == DistanceColumn || section == PaceColumn;
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DateColumn:
        return Strings::text(Strings::DateHeading);
    case TimeColumn:
        return Strings::text(Strings::TimeHeading);
    case DistanceColumn:
        // The unit in this heading is m_distanceUnit, so setDistanceUnit has to announce the
        // heading when that changes.
        return Units::headingWithUnit(Strings::text(Strings::DistanceHeading), m_distanceUnit);
    case PaceColumn:
        return Strings::text(Strings::PaceHeading);
    case RouteColumn:
        return QStringLiteral("Route");
    case DescriptionColumn:
        return Strings::text(Strings::RouteDescriptionHeading);
    default:
        return {};
    }
}

// The rows lie in the order shown and not by record number, so this walks the list, in the worst
// case to its end.
std::optional<int> PerformancesModel::findRecord(std::uint32_t index) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [index](const PerformanceRow& row) { return row.index == index; });
    if (found == m_rows.end())
        return std::nullopt;
    return static_cast<int>(found - m_rows.begin());
}

std::optional<Route> PerformancesModel::route(quint16 number) const
{
    const auto found = m_routes.constFind(number);
    if (found == m_routes.cend())
        return std::nullopt;
    return *found;
}

// The route order is handed the address of m_routeRanks, so use the result at once and do not keep
// it across a change of the routes. The ranks are built here on demand, after noteRoute or
// updateRoute has marked them invalid.
PerformanceRowOrder PerformancesModel::currentOrder() const
{
    if (m_order != Order::Route)
        return PerformanceRowOrder(m_order);
    if (!m_routeRanksValid) {
        // Rank the names once, so that sorting a million rows compares two numbers per step.
        std::vector<std::pair<QByteArray, quint16>> names;
        names.reserve(static_cast<std::size_t>(m_routes.size()));
        for (auto it = m_routes.cbegin(); it != m_routes.cend(); ++it)
            names.emplace_back(it->name.toUtf8(), it.key());
        // Names compare by their UTF-8 bytes, not by the rules of a language: "Zoo" comes before
        // "abbey".
        std::sort(names.begin(), names.end());
        // One place for each possible 16-bit route number, so a rank is read without a search;
        // numbers with no known route stay at 0.
        m_routeRanks.assign(std::size_t{65536}, 0);
        // Equal names share a rank. The names "", "Canal", "Canal" and "Park" get 0, 2, 2 and 3:
        // the empty name uses up rank 1 but is stored as 0, and only the order of the ranks
        // matters.
        quint32 rank = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i == 0 || names[i].first != names[i - 1].first)
                ++rank;
            // An empty name sorts with the rows whose route is unknown, which show no name either.
            m_routeRanks[names[i].second] = names[i].first.isEmpty() ? 0 : rank;
        }
        m_routeRanksValid = true;
    }
    return PerformanceRowOrder(m_order, &m_routeRanks);
}

// Finds the place after all rows that do not sort after `row`, so a newcomer goes below its
// equals. With `skipped` at 0 or more, that row counts as taken out, and the result is a place in
// the list without it: of five rows with row 2 skipped, place 2 is looked up in row 3. Pass -1 to
// skip none.
int PerformancesModel::insertionPoint(const PerformanceRow& row, int skipped) const
{
    const PerformanceRowOrder sortsBefore = currentOrder();
    const int size = static_cast<int>(m_rows.size()) - (skipped >= 0 ? 1 : 0);
    int low = 0;
    int high = size;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int actual = skipped >= 0 && middle >= skipped ? middle + 1 : middle;
        if (sortsBefore(row, rowAt(actual)))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void PerformancesModel::sortBy(Order order)
{
    // Set first, because currentOrder builds its result from m_order.
    m_order = order;
    noteChange();
    const PerformanceRowOrder sortsBefore = currentOrder();
    if (std::is_sorted(m_rows.begin(), m_rows.end(), sortsBefore))
        return;
    reorderKeepingPersistent([this, &sortsBefore] { PerformanceRowSort::sort(m_rows, sortsBefore); });
}

// A short list is sorted within the call, and sorted() comes before it returns. Otherwise the
// order is only noted and m_order stays as it was until the result is taken, so rows added
// meanwhile still go in by the old order. A request made during a job starts no second one; the
// job picks it up at the end of its copying or when it finishes.
void PerformancesModel::requestSort(Order order)
{
    if (!m_sortJob && rowCount() < m_backgroundSortFrom) {
        sortBy(order);
        emit sorted();
        return;
    }
    m_requestedOrder = order;
    if (!m_sortJob)
        startSortJob();
}

void PerformancesModel::startSortJob()
{
    m_sortJob = std::make_shared<SortJob>();
    m_sortJob->generation = m_generation;
    m_sortJob->rows.reserve(m_rows.size());
    copyRowsForSort();
}

void PerformancesModel::copyRowsForSort()
{
    // The size of job->rows is also the record of how far the copying has come between turns.
    const std::shared_ptr<SortJob> job = m_sortJob;
    if (!job)
        return;
    if (job->generation != m_generation) {
        // The rows changed while they were copied: the copy starts again.
        job->rows.clear();
        job->generation = m_generation;
    }
    // A million rows are copied over a few turns of the event loop: a copy into fresh memory
    // costs more than a frame.
    const std::size_t done = job->rows.size();
    // The subtraction is unsigned and would wrap if the list had become shorter than the copy. The
    // generation check above prevents this, so whatever removes rows must change m_generation.
    const std::size_t n = std::min(kRowsCopiedPerTurn, m_rows.size() - done);
    job->rows.insert(job->rows.end(), m_rows.begin() + static_cast<std::ptrdiff_t>(done),
                     m_rows.begin() + static_cast<std::ptrdiff_t>(done + n));
    if (job->rows.size() < m_rows.size()) {
        QTimer::singleShot(0, this, &PerformancesModel::copyRowsForSort);
        return;
    }
    // The order is read only now, so choices made while the rows were being copied cost no extra
    // sort.
    job->order = m_requestedOrder;
    if (job->order == Order::Route) {
        // currentOrder refreshes the ranks only when m_order is Route, so m_order is switched for
        // this one call and put back; the rows are still in the old order.
        const Order was = m_order;
        m_order = Order::Route;
        currentOrder();
        m_order = was;
        job->routeRanks = m_routeRanks;
    }
    // Only one job exists at a time, and the worker before this one posted its result as its last
    // act, so this wait is short.
    if (m_sortThread.joinable())
        m_sortThread.join();
    // The worker shares ownership of the job and works on its data alone; of the model it uses
    // just m_sortsDone, to send the result back.
    m_sortThread = std::jthread([this, job] {
        job->run();
        m_sortsDone.post([this, job] { finishSortJob(job); });
    });
}

void PerformancesModel::finishSortJob(const std::shared_ptr<SortJob>& job)
{
    if (job->generation != m_generation || job->order != m_requestedOrder) {
        // The rows changed, or another order was asked for, while the worker sorted.
        startSortJob();
        return;
    }
    m_sortJob.reset();
    m_order = job->order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal, because views and proxy models may create persistent indexes in
    // answer to it.
    const QModelIndexList before = persistentIndexList();
    // The generation has not changed, so positions in the copy are still positions in m_rows, and
    // newRowOf can translate the old indexes directly.
    m_rows.swap(job->sortedRows);
    if (!before.isEmpty()) {
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after.append(this->index(job->newRowOf[static_cast<std::size_t>(index.row())], index.column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit sorted();
}

void PerformancesModel::addRows(std::vector<PerformanceRow> rows)
{
    PerformanceRowSort::sort(rows, currentOrder());
    addSortedRows(rows, m_order);
}

// Both the listed rows and the new ones are sorted, so comparing the first new row with the last
// listed one tells whether a merge is needed. Rows sorted by another order take the way through
// addRows, which comes back here with m_order and so does not loop. `rows` must not point into
// m_rows, whose storage may move during the insert.
void PerformancesModel::addSortedRows(std::span<const PerformanceRow> rows, Order sortedBy)
{
    if (rows.empty())
        return;
    if (sortedBy != m_order) {
        addRows(std::vector<PerformanceRow>(rows.begin(), rows.end()));
        return;
    }
    noteChange();
    const PerformanceRowOrder sortsBefore = currentOrder();
    const std::size_t listed = m_rows.size();
    // The last row is inclusive: three rows added to ten are announced as 10 to 12.
    beginInsertRows({}, static_cast<int>(listed), static_cast<int>(listed + rows.size() - 1));
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    endInsertRows();
    // The new rows went in at the end; unless they all belong there, one merge puts them in place.
    if (listed == 0 || !sortsBefore(m_rows[listed], m_rows[listed - 1]))
        return;
    // The list is cut back to its old length and refilled inside the callback, so this passing
    // state lies between the two layout signals.
    reorderKeepingPersistent([this, listed, &sortsBefore] {
        const std::vector<PerformanceRow> added(m_rows.begin() + static_cast<std::ptrdiff_t>(listed), m_rows.end());
        m_rows.resize(listed);
        PerformanceRowSort::mergeInto(m_rows, added, sortsBefore);
    });
}

// Only ever enlarges the room. The rows stay the same, so no signal is due.
void PerformancesModel::reserveRows(std::size_t rows)
{
    if (rows > m_rows.capacity())
        m_rows.reserve(rows);
}

// With 100,000 rows, a capacity of up to 126,024 is left alone. The fixed 1024 spares short lists
// the copying.
void PerformancesModel::releaseSpareRoom()
{
    // A quarter spare is kept for the rows the user adds; more than that was a guess too high.
    if (m_rows.capacity() > m_rows.size() + m_rows.size() / 4 + 1024)
        m_rows.shrink_to_fit();
}

void PerformancesModel::addRow(const PerformanceRow& row)
{
    noteChange();
    const int at = insertionPoint(row, -1);
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, row);
    endInsertRows();
}

void PerformancesModel::replaceRow(int row, PerformanceRow replacement)
{
    noteChange();
    // Whether the row is in use is the list's own knowledge, so the mark is taken from the old row
    // whatever the replacement says.
    replacement.flags = static_cast<quint8>((replacement.flags & ~PerformanceRow::kInUse) | (rowAt(row).flags & PerformanceRow::kInUse));
    // The place is counted without the old row. For row 2, place 1 gives destination 1 and the row
    // ends at 1; place 4 gives destination 5 and the row ends at 4; place 2 means that it stays.
    const int place = insertionPoint(replacement, row);
    // beginMoveRows counts the destination before the row is taken out.
    const int destination = place <= row ? place : place + 1;
    int now = row;
    // beginMoveRows refuses a move to the row itself or to just behind it, as neither moves
    // anything.
    if (destination != row && destination != row + 1) {
        beginMoveRows({}, row, row, {}, destination);
        const auto from = m_rows.begin() + row;
        if (destination < row) {
            std::rotate(m_rows.begin() + destination, from, from + 1);
            now = destination;
        } else {
            std::rotate(from, from + 1, m_rows.begin() + destination);
            now = destination - 1;
        }
        endMoveRows();
    }
    // The old contents travel first and are overwritten at the new place, so that the view sees a
    // move followed by a change, and selection and current row follow.
    m_rows[static_cast<std::size_t>(now)] = replacement;
    emit dataChanged(index(now, 0), index(now, ColumnCount - 1));
}

// `row` must be a listed row. Taking one out leaves the others in order, so nothing is sorted.
void PerformancesModel::removeRowAt(int row)
{
    noteChange();
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void PerformancesModel::markInUse(int row)
{
    // The mark does not affect the order, but a sort under way holds a copy of the flags, and
    // taking that copy would lose it.
    noteChange();
    m_rows[static_cast<std::size_t>(row)].flags |= PerformanceRow::kInUse;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::FontRole});
}

// A route already known is kept, so an older copy cannot replace one set by updateRoute. Nothing
// is announced, so note a route before adding its rows.
void PerformancesModel::noteRoute(const Route& route)
{
    if (m_routes.contains(route.number))
        return;
    m_routes.insert(route.number, route);
    m_routeRanksValid = false;
}

void PerformancesModel::updateRoute(const Route& route, DistanceUnit distanceUnit)
{
    noteChange();
    m_routes.insert(route.number, route);
    m_routeRanksValid = false;
    // One signal spans the first to the last row of the route: for rows 3, 40 and 900 it covers 3
    // to 900, including rows of other routes between them.
    int first = -1;
    int last = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].route != route.number)
            continue;
        m_rows[i].setDistanceUnit(distanceUnit);
        if (first < 0)
            first = static_cast<int>(i);
        last = static_cast<int>(i);
    }
    if (first >= 0)
        emit dataChanged(index(first, DistanceColumn), index(last, DescriptionColumn), {Qt::DisplayRole});
}

// The pace is worked out with the unit each row carries, the heading with m_distanceUnit. The rows
// are set even when m_distanceUnit stays the same, since updateRoute may have given some of them
// another unit.
void PerformancesModel::setDistanceUnit(DistanceUnit distanceUnit)
{
    for (PerformanceRow& row : m_rows)
        row.setDistanceUnit(distanceUnit);
    if (!m_rows.empty())
        emit dataChanged(index(0, PaceColumn), index(rowCount() - 1, PaceColumn), {Qt::DisplayRole, Qt::ToolTipRole});
    if (distanceUnit != m_distanceUnit) {
        m_distanceUnit = distanceUnit;
        emit headerDataChanged(Qt::Horizontal, DistanceColumn, DistanceColumn);
    }
}

// Runs `reorder` between the layout signals and moves the persistent indexes, such as those of a
// selection, along with their records. `reorder` must keep each tracked row and its flags: a lost
// one makes the lookup at the end throw.
void PerformancesModel::reorderKeepingPersistent(const std::function<void()>& reorder)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::uint32_t> records;
    records.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before) {
        PerformanceRow& row = m_rows[static_cast<std::size_t>(index.row())];
        // The flag travels with the row, so afterwards only marked rows enter the map instead of
        // the whole list. Several indexes may share a row, one for each column, and then set the
        // same flag.
        row.flags |= PerformanceRow::kTracked;
        records.push_back(row.index);
    }
    reorder();
    if (!before.isEmpty()) {
        std::unordered_map<std::uint32_t, int> rowOfRecord;
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].flags & PerformanceRow::kTracked) {
                m_rows[i].flags &= static_cast<quint8>(~PerformanceRow::kTracked);
                rowOfRecord.emplace(m_rows[i].index, static_cast<int>(i));
            }
        }
        // Built in the sequence of `before`, because the two lists are matched pair by pair: an
        // index at row 5, column 2 whose record is now at the top becomes row 0, column 2.
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after.append(index(rowOfRecord.at(records[static_cast<std::size_t>(i)]), before[i].column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
