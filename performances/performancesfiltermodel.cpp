/*
 * Serves, as a table model of its own, the rows of another model that a filter text lets through.
 * setText matches route names at once and starts a scan of the notes, whose parts come back
 * through takePart; signals of the log write their verdicts into the same table as the scan.
 * computeShown turns both tables into m_shown, an ascending list of source row numbers through
 * which cells are then fetched. m_shown changes only inside a model reset, since the view's row
 * numbers point into it.
 */
#include "performances/performancesfiltermodel.h"

#include "data/logstore.h"
#include "performances/performancesmodel.h"

#include <algorithm>
#include <thread>

PerformancesFilterModel::PerformancesFilterModel(PerformancesModel& source, LogStore& store, QObject* parent)
    : QAbstractTableModel(parent), m_source(source), m_store(store)
{
    m_showTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, &PerformancesFilterModel::showAgain);
    followSource();
    followLog();
}

PerformancesFilterModel::~PerformancesFilterModel()
{
    // The scan hands its parts to this object: it ends before the object does.
    m_scan.reset();
}

void PerformancesFilterModel::followSource()
{
    using Model = QAbstractItemModel;
    // The about-to signals open a model reset and the completed ones below close it. A kind of
    // change has to be connected on both sides: m_shown holds source row numbers, which are stale
    // once rows move.
    connect(&m_source, &Model::rowsAboutToBeInserted, this, &PerformancesFilterModel::sourceAboutToChange);
    connect(&m_source, &Model::rowsAboutToBeRemoved, this, &PerformancesFilterModel::sourceAboutToChange);
    connect(&m_source, &Model::rowsAboutToBeMoved, this, &PerformancesFilterModel::sourceAboutToChange);
    connect(&m_source, &Model::layoutAboutToBeChanged, this, &PerformancesFilterModel::sourceAboutToChange);
    connect(&m_source, &Model::modelAboutToBeReset, this, &PerformancesFilterModel::sourceAboutToChange);
    connect(&m_source, &Model::rowsInserted, this, &PerformancesFilterModel::sourceChanged);
    connect(&m_source, &Model::rowsRemoved, this, &PerformancesFilterModel::sourceChanged);
    connect(&m_source, &Model::rowsMoved, this, &PerformancesFilterModel::sourceChanged);
    connect(&m_source, &Model::layoutChanged, this, &PerformancesFilterModel::sourceChanged);
    connect(&m_source, &Model::modelReset, this, &PerformancesFilterModel::sourceChanged);
    connect(&m_source, &Model::dataChanged, this, &PerformancesFilterModel::sourceDataChanged);
}

void PerformancesFilterModel::followLog()
{
    // Connected after the window's feed, so the source already lists a change when it is matched.
    connect(&m_store, &LogStore::performanceAdded, this, &PerformancesFilterModel::notePerformance);
    connect(&m_store, &LogStore::performanceChanged, this, &PerformancesFilterModel::notePerformance);
    connect(&m_store, &LogStore::routeChanged, this, &PerformancesFilterModel::noteRoute);
}

void PerformancesFilterModel::setText(const QString& text)
{
    if (text == m_text.text())
        return;
    m_scan.reset();
    m_showTimer.stop();
    // Parts of the scan just dropped that still arrive carry the older number, and takePart
    // ignores them.
    ++m_generation;
    m_text = FilterText(text);
    m_notes.clear();
    if (m_text.isEmpty()) {
        showAgain();
        emit searchFinished();
        return;
    }
    const std::shared_ptr<const PerformancesFile> file = m_store.performances();
    const std::uint32_t records = file ? file->count() : 0;
    m_notes.assign(records, Unknown);
    matchRoutes();
    const std::uint64_t generation = m_generation;
    // Set before the scan is made, because takePart counts it down and ends the search at zero.
    m_partsToCome = NotesScan::partCount(records);
    if (m_partsToCome == 0) {
        showAgain();
        emit searchFinished();
        return;
    }
    // A keystroke only starts the work: the rows of matching routes are listed at the next turn
    // of the event loop, with the notes read by then, and the others in batches as they are read.
    m_showTimer.start(0);
    m_scan = std::make_unique<NotesScan>(file, m_text, records,
                                         [this, generation](std::shared_ptr<const NotesScan::Part> part) { takePart(generation, part); });
}

void PerformancesFilterModel::takePart(std::uint64_t generation, const std::shared_ptr<const NotesScan::Part>& part)
{
    if (generation != m_generation || !m_scan)
        return;
    // A part that failed ends the search at once: records still Unknown are then listed only if
    // their route name holds the text.
    if (part->failed) {
        finishScan();
        return;
    }
    for (std::size_t i = 0; i < part->matches.size(); ++i) {
        const std::uint32_t index = part->first + static_cast<std::uint32_t>(i);
        if (index < m_notes.size() && m_notes[index] == Unknown)
            m_notes[index] = part->matches[i] ? Match : NoMatch;
    }
    // The last part goes straight to finishScan. An earlier one that comes 12 ms after the last
    // showing starts the timer with the 18 ms left of 30; a timer already running is left alone,
    // so a stream of parts cannot put the showing off.
    if (--m_partsToCome == 0) {
        finishScan();
        return;
    }
    // The first part shows at once, later ones a few times a second at most.
    if (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= kShowEveryMs)
        showAgain();
    else if (!m_showTimer.isActive())
        m_showTimer.start(static_cast<int>(kShowEveryMs - m_sinceShown.elapsed()));
}

// Grows the table for a record added after it was sized. With 10 entries, index 12 makes it 13
// long, and entries 10 and 11 stay Unknown.
void PerformancesFilterModel::setVerdict(std::uint32_t index, Verdict verdict)
{
    if (index >= m_notes.size())
        m_notes.resize(std::size_t{index} + 1, Unknown);
    m_notes[index] = verdict;
}

void PerformancesFilterModel::notePerformance(const Performance& performance, std::uint32_t index)
{
    if (!isFiltering())
        return;
    setVerdict(index, m_text.matchesNotes(performance) ? Match : NoMatch);
    const std::optional<int> row = m_source.findRecord(index);
    if (!row)
        return;
    // The source took in the change before this verdict was stored, so the row may have been
    // judged by the old one. A full reset follows only if the row has to appear or go.
    const bool shown = std::binary_search(m_shown.begin(), m_shown.end(), *row);
    if (shown != matches(m_source.rowAt(*row)))
        showAgain();
}

void PerformancesFilterModel::noteRoute(const Route& route)
{
    if (!isFiltering())
        return;
    m_routes[route.number] = m_text.matchesName(route.name) ? 1 : 0;
    showAgain();
}

void PerformancesFilterModel::finishScan()
{
    // Dropped before the signal goes out, so that isSearching() is already false for whoever
    // receives it.
    m_scan.reset();
    showAgain();
    emit searchFinished();
}

void PerformancesFilterModel::matchRoutes()
{
    // One entry for each value a quint16 can take, 0 to 65535, so that a look-up by route number
    // needs no range check.
    m_routes.assign(std::size_t{65536}, 0);
    if (m_text.isEmpty())
        return;
    const QList<quint16> numbers = m_source.routeNumbers();
    for (const quint16 number : numbers) {
        if (const std::optional<Route> route = m_source.route(number))
            m_routes[number] = m_text.matchesName(route->name) ? 1 : 0;
    }
    m_routesMatched = numbers.size();
}

bool PerformancesFilterModel::routeMatches(quint16 route) const
{
    return m_routes[route] != 0;
}

// Must give the same answer as the test in collectShown: callers compare it with what m_shown
// holds, and a difference would cause resets that settle nothing.
bool PerformancesFilterModel::matches(const PerformanceRow& row) const
{
    if (routeMatches(row.route))
        return true;
    return row.index < m_notes.size() && m_notes[row.index] == Match;
}

void PerformancesFilterModel::showAgain()
{
    m_showTimer.stop();
    beginResetModel();
    computeShown();
    endResetModel();
    m_sinceShown.start();
}

void PerformancesFilterModel::computeShown()
{
    m_shown.clear();
    if (!isFiltering())
        return;
    // Rows listed since may refer to routes whose names were not matched yet; a changed count
    // gives that away.
    if (m_source.routeNumbers().size() != m_routesMatched)
        matchRoutes();
    const int rows = m_source.rowCount();
    // A million rows are parted among a few threads while this one waits, so the window is
    // held for a fraction of a frame; nothing changes the rows meanwhile.
    constexpr int kRowsPerThread = 131072;
    // Whole shares of 131072 rows, at least 1 and at most 4: 300000 rows give 2 threads, 1000000
    // give 7, cut to 4.
    const int threads = std::clamp(rows / kRowsPerThread, 1, 4);
    if (threads == 1) {
        collectShown(0, rows, m_shown);
        return;
    }
    std::vector<std::vector<int>> parts(static_cast<std::size_t>(threads));
    {
        // Leaving this block joins the workers, so every part is complete before it is read below.
        // Each worker fills a vector of its own and needs no lock.
        std::vector<std::jthread> workers;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back([this, t, threads, rows, &parts] {
                // Neighbouring ranges meet without a gap: 300001 rows on 2 threads split into 0 to
                // 150000 and 150000 to 300001, the end excluded. The product is taken in 64 bits,
                // as rows times threads can exceed an int.
                collectShown(static_cast<int>(std::int64_t{rows} * t / threads), static_cast<int>(std::int64_t{rows} * (t + 1) / threads),
                             parts[static_cast<std::size_t>(t)]);
            });
        collectShown(0, rows / threads, parts[0]);
    }
    std::size_t total = 0;
    for (const std::vector<int>& part : parts)
        total += part.size();
    m_shown.reserve(total);
    // Joined in thread order, which keeps m_shown ascending for the binary searches.
    for (const std::vector<int>& part : parts)
        m_shown.insert(m_shown.end(), part.begin(), part.end());
}

void PerformancesFilterModel::collectShown(int first, int end, std::vector<int>& shown) const
{
    const quint8* routes = m_routes.data();
    const quint8* notes = m_notes.data();
    const std::size_t known = m_notes.size();
    for (int r = first; r < end; ++r) {
        const PerformanceRow& row = m_source.rowAt(r);
        if (routes[row.route] != 0 || (row.index < known && notes[row.index] == Match))
            shown.push_back(r);
    }
}

void PerformancesFilterModel::sourceAboutToChange()
{
    if (!isFiltering() || m_sourceChanging)
        return;
    m_sourceChanging = true;
    beginResetModel();
}

void PerformancesFilterModel::sourceChanged()
{
    // Goes by the flag, not by the text, so that a reset once opened is closed even if the text
    // was emptied in between.
    if (!m_sourceChanging)
        return;
    computeShown();
    m_sourceChanging = false;
    endResetModel();
}

void PerformancesFilterModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (!isFiltering() || m_shown.empty())
        return;
    // A row replaced whole may have another route now.
    if (topLeft.row() == bottomRight.row() && roles.isEmpty()) {
        const bool shown = std::binary_search(m_shown.begin(), m_shown.end(), topLeft.row());
        if (shown != matches(m_source.rowAt(topLeft.row()))) {
            showAgain();
            return;
        }
    }
    // Turns the changed source rows into rows of this model: with 2, 5 and 9 shown, a change of
    // rows 4 to 9 puts first at 1 and past at 3, so rows 1 to 2 are announced.
    const auto first = std::lower_bound(m_shown.begin(), m_shown.end(), topLeft.row());
    const auto past = std::upper_bound(first, m_shown.end(), bottomRight.row());
    if (first == past)
        return;
    emit dataChanged(index(static_cast<int>(first - m_shown.begin()), topLeft.column()),
                     index(static_cast<int>(past - m_shown.begin()) - 1, bottomRight.column()), roles);
}

int PerformancesFilterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int PerformancesFilterModel::columnCount(const QModelIndex& parent) const
{
    return m_source.columnCount(parent);
}

QVariant PerformancesFilterModel::data(const QModelIndex& index, int role) const
{
    // sourceRow() indexes m_shown unchecked, so an index out of range has to stop here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_source.data(m_source.index(sourceRow(index.row()), index.column()), role);
}

QVariant PerformancesFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_source.headerData(section, orientation, role);
}

const PerformanceRow& PerformancesFilterModel::rowAt(int row) const
{
    return m_source.rowAt(sourceRow(row));
}

std::optional<int> PerformancesFilterModel::findRecord(std::uint32_t index) const
{
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        if (m_source.rowAt(m_shown[i]).index == index)
            return static_cast<int>(i);
    }
    return std::nullopt;
}
