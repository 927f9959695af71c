/*
 * Runs the import window from reading to storing. The constructor builds the model and the widgets
 * and starts a reader, whose queued signals fill the model batch by batch. Once the read has
 * ended, Import follows the number of chosen rows; it stores the model's plan while a temporary
 * connection notes each performance the log adds, and the report is made from those notes. The
 * flags for reading, failed, closing and imported carry the state between these steps, and a close
 * during the read is put off until the reader has finished.
 */
#include "activities/activitypreview.h"

#include "activities/activitypreviewmodel.h"
#include "activities/activityreader.h"
#include "activities/activityroutedelegate.h"
#include "data/logstore.h"
#include "data/matchtolerance.h"
#include "platform/cerror.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/windowplacement.h"
#include "resources/commands.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString counted(std::size_t count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString nativePaths(const QStringList& paths)
{
    QStringList shown;
    for (const QString& path : paths)
        shown.append(QDir::toNativeSeparators(path));
    return shown.join(QStringLiteral(", "));
}

} // namespace

ActivityPreview::ActivityPreview(LogStore& log, const QStringList& paths, QWidget* parent)
    : QMainWindow(parent), m_log(log), m_paths(paths)
{
    // The window deletes itself once a close is accepted. An ignored close leaves it alive, which
    // the put-off close in closeEvent relies on.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Import activities"));
    CommandMenu::setHelpPanel(this, Commands::ImportActivities);
    // The reader plans in the unit of this moment; the model follows later changes of it.
    const DistanceUnit unit = readDistanceUnit();
    // Made before buildWindow, which gives it to the view.
    m_model = new ActivityPreviewModel(log, unit, this);
    buildWindow();
    connect(&log, &LogStore::distanceUnitChanged, m_model, &ActivityPreviewModel::setDistanceUnit);
    // The loop needs both signals to have the same pointer type.
    for (const auto signal : {&LogStore::routeAdded, &LogStore::routeChanged})
        connect(&log, signal, m_model, &ActivityPreviewModel::routesChanged);
    connect(&log, &LogStore::routeRemoved, m_model, &ActivityPreviewModel::routesChanged);
    // Ticks, route edits and the freeze all arrive as dataChanged. Inserted rows do not, but they
    // come during the read, when the button is off anyway; readEnded brings it up to date.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ActivityPreview::updateImportButton);
    resize(960, 440);
    // Comes after the default size, so that a saved placement can replace it.
    WindowPlacement::restore(this, QLatin1String(kPlacementKey));
    startReading(paths, unit);
}

// Defaulted here and not in the header, where ActivityReader is only declared: the unique_ptr
// needs the complete type to delete it.
ActivityPreview::~ActivityPreview() = default;

void ActivityPreview::buildWindow()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_view = new QTreeView(central);
    m_view->setAccessibleName(QStringLiteral("Activities to import"));
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_view->setModel(m_model);
    // The view does not take ownership of a delegate, so the delegate gets the view as its parent.
    m_view->setItemDelegateForColumn(ActivityPreviewModel::RouteColumn, new ActivityRouteDelegate(m_view));
    sizeColumns();
    layout->addWidget(m_view, 1);
    m_report = new QLabel(central);
    m_report->setTextFormat(Qt::PlainText);
    m_report->setWordWrap(true);
    m_report->hide();
    layout->addWidget(m_report);
    auto* buttons = new QDialogButtonBox(central);
    m_import = buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    m_import->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::accepted, this, &ActivityPreview::importChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &ActivityPreview::close);
    layout->addWidget(buttons);
    setCentralWidget(central);

    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_status, 1);
    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(QStringLiteral("Files read"));
    m_progress->setFormat(QStringLiteral("%v of %m files"));
    statusBar()->addPermanentWidget(m_progress);
}

/** Wide enough for the longest text each column shows; the route takes what is left. */
void ActivityPreview::sizeColumns()
{
    const QFontMetrics metrics = m_view->fontMetrics();
    const int margin = metrics.horizontalAdvance(QStringLiteral("MMM"));
    // The widths are measured from sample texts because the model has no rows yet; the "[x]"
    // leaves room for the check box in the date column.
    const std::pair<int, const char*> widest[] = {
        {ActivityPreviewModel::DateColumn, "[x] 28 Sep 2026"}, {ActivityPreviewModel::StartColumn, "Start"},
        {ActivityPreviewModel::TimeColumn, "10:00:00"},        {ActivityPreviewModel::DistanceColumn, "Distance (km)"},
        {ActivityPreviewModel::HeartRateColumn, "Heart rate"}, {ActivityPreviewModel::FileColumn, "2026-03-12-07-00-00.fit"},
    };
    for (const auto& [column, text] : widest)
        m_view->header()->resizeSection(column, metrics.horizontalAdvance(QLatin1String(text)) + margin);
    m_view->header()->setStretchLastSection(true);
}

void ActivityPreview::startReading(const QStringList& paths, DistanceUnit unit)
{
    m_reading = true;
    m_status->setText(QStringLiteral("Looking for GPX, TCX and FIT files..."));
    // A range of 0 to 0 makes the bar show a busy state until the first batch brings the number of
    // files.
    m_progress->setRange(0, 0);
    // The unit must be the one the model was built with: the model uses it to turn the proposed
    // distances back into metres.
    m_reader = std::make_unique<ActivityReader>(ActivityReader::Source{
        .paths = paths,
        .routes = m_log.routes().all(),
        .log = m_log.performances(),
        .unit = unit,
        .tolerance = MatchTolerance::readFraction()});
    // Queued, so that the slots run in the window's thread and may touch the model and the
    // widgets. The connections are made before start so that no signal is missed.
    connect(m_reader.get(), &ActivityReader::batchReady, this, &ActivityPreview::takeBatch, Qt::QueuedConnection);
    connect(m_reader.get(), &ActivityReader::failed, this, &ActivityPreview::readFailed, Qt::QueuedConnection);
    connect(m_reader.get(), &ActivityReader::finished, this, &ActivityPreview::readEnded, Qt::QueuedConnection);
    m_reader->start();
}

void ActivityPreview::takeBatch(const ActivityBatchPtr& batch)
{
    // Closing: what still comes would only be listed to be thrown away.
    if (m_closing)
        return;
    m_model->takeBatch(*batch);
    m_filesFound = batch->filesFound;
    // With no file found the maximum is 1, not 0, since 0 to 0 would bring the busy state back.
    m_progress->setRange(0, static_cast<int>(std::max<std::size_t>(1, batch->filesFound)));
    m_progress->setValue(static_cast<int>(batch->filesRead));
    m_status->setText(QStringLiteral("Reading files: %1 of %2").arg(batch->filesRead).arg(batch->filesFound));
}

void ActivityPreview::readFailed(const QString& text)
{
    // Remembered so that readEnded leaves this reason in the status line instead of writing its
    // counts over it.
    m_failed = true;
    m_status->setText(QStringLiteral("Nothing can be imported: ") + text);
}

void ActivityPreview::readEnded(bool stopped)
{
    // Cleared first: the close below would be ignored again, and the button kept off, while this
    // is still true.
    m_reading = false;
    m_progress->hide();
    emit readFinished();
    // Carries out the close that closeEvent put off.
    if (m_closing) {
        close();
        return;
    }
    if (stopped || m_failed)
        return;
    if (m_filesFound == 0) {
        m_status->setText(QStringLiteral("No GPX, TCX or FIT file in ") + nativePaths(m_paths));
        return;
    }
    // Every row that is not chosen counts as skipped, files that gave no activity included: 12
    // rows with 9 chosen give "9 to import, 3 to skip".
    const std::size_t chosen = static_cast<std::size_t>(m_model->chosenCount());
    m_status->setText(QStringLiteral("%1 read: %2 to import, %3 to skip")
                          .arg(counted(m_filesFound, "file", "files"))
                          .arg(chosen)
                          .arg(static_cast<std::size_t>(m_model->rowCount()) - chosen));
    updateImportButton();
}

void ActivityPreview::updateImportButton()
{
    // The imported flag is needed beside the count, because freezing the model leaves its rows
    // chosen; without it the same plan could be stored twice.
    m_import->setEnabled(!m_reading && !m_imported && m_model->chosenCount() > 0);
}

void ActivityPreview::importChosen()
{
    // This method is public, so it can be reached without the button and checks the state itself.
    if (m_reading || m_imported)
        return;
    // Checked before anything is stored, while the rows can still be edited and the user can pick
    // another route.
    if (const std::optional<QString> file = m_model->fileOnMissingRoute()) {
        Messages::whoa(this, QStringLiteral("The route chosen for %1 is no longer in the log: choose another one.")
                                 .arg(QDir::toNativeSeparators(*file)));
        return;
    }
    // Declared outside the try so that the handler can tell how far the import got.
    std::vector<ActivityImportReport::Stored> stored;
    try {
        const ActivityImport::Outcome outcome = storePlan(m_model->plan(), stored);
        tellImported(outcome, stored);
    } catch (const CError& error) {
        // A partly stored plan counts as imported, since a second try would store its first
        // performances again. If none was stored, the rows stay editable and Import can be tried
        // again.
        if (!stored.empty()) {
            m_imported = true;
            m_model->freeze();
        }
        Messages::whoa(this, error.text() + QLatin1Char('\n')
                                 + (stored.empty() ? QStringLiteral("Nothing was imported.")
                                                   : counted(stored.size(), "performance was", "performances were")
                                                         + QStringLiteral(" imported before the import stopped.")));
    }
    updateImportButton();
}

ActivityImport::Outcome ActivityPreview::storePlan(const ActivityPlan& plan, std::vector<ActivityImportReport::Stored>& stored)
{
    // The log announces each performance during the store call, so the list is filled in the order
    // of storing and holds what was added even if the call throws.
    const QMetaObject::Connection noting = connect(&m_log, &LogStore::performanceAdded, this,
                                                   [&stored](const Performance& performance, std::uint32_t index) {
                                                       stored.push_back({.index = index, .performance = performance});
                                                   });
    // The lambda holds a reference to the caller's list, so the connection must end with this
    // call, whether it returns or throws; a later addition to the log would otherwise write to a
    // list that is gone.
    const auto disconnectAtEnd = qScopeGuard([noting] { QObject::disconnect(noting); });
    return ActivityImport::store(m_log, plan);
}

void ActivityPreview::tellImported(const ActivityImport::Outcome& outcome, const std::vector<ActivityImportReport::Stored>& stored)
{
    // Set before the freeze, whose dataChanged makes updateImportButton look at this flag.
    m_imported = true;
    m_model->freeze();
    // Asked only now, with every performance stored, so that those of the same import are also
    // measured against each other.
    const std::vector<ActivityImportReport::Best> bests = ActivityImportReport::newBests(m_log, stored);
    const QString summary = ActivityImportReport::summary(outcome, bests);
    m_status->setText(summary);
    m_report->setText((QStringList{summary} + ActivityImportReport::rankLines(bests)).join(QLatin1Char('\n')));
    m_report->show();
}

// The first close during a read asks the reader to stop, and further ones are ignored without
// asking again. When the reader has finished, readEnded calls close once more, and with the
// reading flag cleared that call gets through to the saving and the accept.
void ActivityPreview::closeEvent(QCloseEvent* event)
{
    if (m_reading) {
        if (!m_closing) {
            m_closing = true;
            m_reader->requestStop();
        }
        event->ignore();
        return;
    }
    m_closing = true;
    WindowPlacement::save(this, QLatin1String(kPlacementKey));
    event->accept();
}
