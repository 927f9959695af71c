// The preview of an import of activities, on real widgets: a season from a folder of GPX, FIT and
// TCX files lists one row an activity with its route, a new route's name is typed, a route of the
// log chosen from the box, Import stores the rows and says what it did, a second import of the
// same folder skips every row, a damaged file is listed with its reason, the window closes while
// it reads, and a folder dropped on the main window opens the preview.

#include "activitytestkit.h"
#include "droptestkit.h"
#include "frametestkit.h"
#include "readonlyguard.h"
#include "windowtestkit.h"

#include "activities/activitypreview.h"
#include "activities/activitypreviewmodel.h"
#include "app/qtfilechooser.h"
#include "data/routerecord.h"
#include "resources/commands.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace ActivityTestKit;
using Column = ActivityPreviewModel::Column;

// Lets a test data column and QFETCH carry an optional list, which tells a cancelled dialog from a
// choice. It has to stand at global scope, before its first use.
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

/** Every row of the preview: its texts from date to route, "[x]" or "[ ]" before a row that can be chosen. */
QStringList rowTexts(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(model.index(row, column).data().toString());
        // Only the date column is asked for a check state. A row to skip has none, so it gets no
        // mark, and as its date is empty too its text starts with " | ".
        const QVariant check = model.index(row, Column::DateColumn).data(Qt::CheckStateRole);
        const QString mark = !check.isValid() ? QString() : check.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ");
        rows.append(mark + cells.join(QStringLiteral(" | ")));
    }
    return rows;
}

// Tests look rows up by file name so that they don't depend on the order of reading. The column
// shows the name without its folder, so of two equal names the first row is found. -1 gives an
// invalid index, whose data is empty.
int rowOfFile(const QAbstractItemModel& model, const QString& fileName)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, Column::FileColumn).data().toString() == fileName)
            return row;
    }
    return -1;
}

/** "name distance" of every route of the open log. */
QStringList routesOf(const LogStore& log)
{
    QStringList routes;
    for (const Route& route : log.routes().all())
        routes.append(route.name + QLatin1Char(' ') + QString::number(route.distance));
    // Up to six significant digits without trailing zeros: 5.0 reads "5" and 8.01 stays "8.01".
    return routes;
}

// std::nullopt saves a new route instead of changing an existing one. A failed QCOMPARE leaves
// only this helper: the test is marked as failed but its next lines still run.
void addRoute(LogStore& log, const QString& name, float distance)
{
    RouteRecord record;
    record.setNameText(name);
    record.distance = distance;
    QCOMPARE(log.saveRoute(record, std::nullopt).outcome, LogStore::RouteSave::Outcome::Saved);
}

/** The route box the view opens on the route cell of `row`. */
QComboBox* openRouteBox(ActivityPreview& preview, int row)
{
    // The editor is a child of the view's viewport and belongs to the view. The result is null
    // when the cell did not open one, so callers check it before use.
    const QModelIndex cell = preview.model()->index(row, Column::RouteColumn);
    preview.view()->setCurrentIndex(cell);
    preview.view()->edit(cell);
    return preview.view()->viewport()->findChild<QComboBox*>();
}

} // namespace

class TestActivityPreview final : public QObject {
    Q_OBJECT

private:
    // The first member, and so the last destroyed: the folder must outlive the main window, whose
    // log lies in it.
    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<KorvaloFrame> m_frame;
    // Set anew by each frameOn and not deleted here. It may be used only while the main window
    // made with it is there.
    FakeFileChooser* m_chooser = nullptr;
    // The path of the season folder, made once in initTestCase. The tests share it, so none of
    // them may change what is in it.
    QString m_season;

    /** Import activities... from the main window, on `paths` as the file chooser's answer. */
    ActivityPreview* choose(const QStringList& paths)
    {
        m_chooser->activityPaths = paths;
        // Another preview may still be open, so the new one is found by comparing the windows
        // before and after the command. Null means that the command opened none. The window is not
        // the caller's to delete.
        const QList<ActivityPreview*> before = openWindows<ActivityPreview>();
        m_frame->command(Commands::ImportActivities);
        for (ActivityPreview* preview : openWindows<ActivityPreview>()) {
            if (!before.contains(preview))
                return preview;
        }
        return nullptr;
    }

    /** Import activities... on `paths`, once every file has been read; none when no preview opened. */
    ActivityPreview* readPreview(const QStringList& paths)
    {
        ActivityPreview* preview = choose(paths);
        return preview && waitForRead(*preview) ? preview : nullptr;
    }

    static bool waitForRead(ActivityPreview& preview)
    {
        // The spy listens before isReading is asked, so a reader that ends in between is not
        // missed. wait() runs the event loop, which lets the rows arrive, and gives up after two
        // minutes.
        QSignalSpy read(&preview, &ActivityPreview::readFinished);
        return !preview.isReading() || read.wait(120'000);
    }

    /** A main window on a fresh log in folder `folder` of the scratch directory, with the route Canal of 5 km. */
    void openFrameOnNewLog(const QString& folder)
    {
        // The old window goes first. Assigning alone would build the new one while the old one was
        // still open with its log.
        m_frame.reset();
        m_frame = frameOn(m_env->makeDirectory(folder) + QStringLiteral("/training.prf"), &m_chooser);
        // Canal is the one route that the season's runs of 5 km can match; those of 8 km need a
        // new one.
        addRoute(m_frame->log(), QStringLiteral("Canal"), 5.0f);
    }

    /** A run of `minutes` minutes going north from noon here (17:00 UTC) on `day` of April 2026, about `kilometres` long. */
    static QByteArray runOn(int day, int minutes, double kilometres, std::optional<int> heartRate = std::nullopt, const QString& name = {})
    {
        // A point every 4 seconds, and one more to close the last step: 48 minutes are 2880
        // seconds, 720 steps and 721 points. Whole minutes divide by 4, so the run lasts exactly
        // as long as asked.
        const int seconds = minutes * 60;
        const int points = seconds / 4 + 1;
        // A degree of latitude is about 111.2 km here.
        const double degreesApart = kilometres / 111.25 / (points - 1);
        // The length is spread over the steps, one fewer than the points. 8 km over 720 steps
        // comes to just under 0.0001 degree each.
        return gpx(northwardRun(utc(2026, 4, day, 17, 0), points, 51.5, -0.1, degreesApart, 4, heartRate), name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(hasGpsbabel(), "gpsbabel is not installed: tools/install-deps installs it");
        m_env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
        // The season of the command line's test: three runs of 5 km (GPX, and FIT and TCX by
        // gpsbabel), two of 8 km, one late in the evening here that is the next day in UTC, a
        // note that is no activity, a GPX that is no XML and a FIT with one byte changed.
        m_season = m_env->makeDirectory(QStringLiteral("season"));
        m_env->makeDirectory(QStringLiteral("season/watch"));
        // 450 steps of 4 seconds make 0:30:00. The same track at 5 seconds a step, in b.gpx below,
        // makes 0:37:30, and the 720 steps of d.gpx and e.gpx make 0:48:00 over 8.01 km.
        writeIn(*m_env, QStringLiteral("season/a.gpx"), gpx(northwardRun(utc(2026, 4, 1, 17, 0), 451, 51.5, -0.1, 0.0001, 4, 150)));
        // Written beside the season folder, not in it, so that only the converted file is found
        // there and the run is not listed twice. The same goes for c.gpx.
        const QString b = writeIn(*m_env, QStringLiteral("b.gpx"), gpx(northwardRun(utc(2026, 4, 3, 17, 0), 451, 51.5, -0.1, 0.0001, 5)));
        QCOMPARE(convertGpx(b, QStringLiteral("garmin_fit"), m_season + QStringLiteral("/watch/b.fit")), QString());
        const QString c = writeIn(*m_env, QStringLiteral("c.gpx"), gpx(northwardRun(utc(2026, 4, 5, 17, 0), 451, 51.5, -0.1, 0.0001, 4, 160)));
        QCOMPARE(convertGpx(c, QStringLiteral("gtrnctr,course=0"), m_season + QStringLiteral("/watch/c.tcx")), QString());
        writeIn(*m_env, QStringLiteral("season/d.gpx"), gpx(northwardRun(utc(2026, 4, 7, 17, 0), 721, 51.5, -0.1, 0.0001, 4)));
        // 02:00 UTC on the 10th is 21:00 on the 9th here, five hours behind.
        writeIn(*m_env, QStringLiteral("season/e.gpx"), gpx(northwardRun(utc(2026, 4, 10, 2, 0), 721, 51.5, -0.1, 0.0001, 4), QStringLiteral("Night run")));
        writeIn(*m_env, QStringLiteral("season/notes.txt"), "not read: not an activity file");
        writeIn(*m_env, QStringLiteral("season/broken.gpx"), "this is no XML");
        // A copy of a FIT file that reads well, with one bit flipped in byte 100. The exclusive or
        // is certain to change the byte, and the length stays the same, so it is the checksum that
        // gives the damage away.
        QByteArray damaged = readFile(m_season + QStringLiteral("/watch/b.fit"));
        damaged[100] = static_cast<char>(damaged[100] ^ 0x10);
        writeIn(*m_env, QStringLiteral("season/watch/damaged.fit"), damaged);
    }

    // Runs after each test and each data row, failed ones too, so the next begins without a main
    // window.
    void cleanup()
    {
        m_frame.reset();
    }

    void aSeasonIsListedRowByRowAndNothingWritten()
    {
        openFrameOnNewLog(QStringLiteral("log-season"));
        // Not readPreview: the state while the files are still being read is checked first.
        ActivityPreview* preview = choose({m_season});
        QVERIFY(preview);
        QCOMPARE(m_chooser->activitiesAsked, 1);
        // Attached before the rows arrive, so that it watches them being inserted and not just the
        // finished model.
        QAbstractItemModelTester tester(preview->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!preview->importButton()->isEnabled());
        QVERIFY(waitForRead(*preview));

        // The rows follow the paths of the files, not the dates: first those in the season folder
        // itself, then those in watch. Each refused file keeps its place with the reason in the
        // route column.
        const QStringList expected = {
            "[x] 1 Apr 2026 | 12:00 | 0:30:00 | 5.01 | 152 | a.gpx | Canal",
            " |  |  |  |  | broken.gpx | skip: not a GPX file",
            "[x] 7 Apr 2026 | 12:00 | 0:48:00 | 8.01 |  | d.gpx | new route: Run 7 Apr 2026",
            // The night run shares the new route, and is dated by the local evening it started in.
            "[x] 9 Apr 2026 | 21:00 | 0:48:00 | 8.01 |  | e.gpx | new route: Run 7 Apr 2026",
            "[x] 3 Apr 2026 | 12:00 | 0:37:30 | 5.01 |  | b.fit | Canal",
            "[x] 5 Apr 2026 | 12:00 | 0:30:00 | 5.01 | 162 | c.tcx | Canal",
            " |  |  |  |  | damaged.fit | skip: FIT file damaged: checksum",
        };
        QCOMPARE(rowTexts(*preview->model()), expected);
        // One step for each file found, refused ones included. The note is not among them.
        QCOMPARE(preview->progressBar()->maximum(), 7);
        QCOMPARE(preview->progressBar()->value(), 7);
        QCOMPARE(preview->statusLine()->text(), QStringLiteral("7 files read: 5 to import, 2 to skip"));
        QCOMPARE(preview->model()->headerData(Column::DistanceColumn, Qt::Horizontal).toString(), QStringLiteral("Distance (km)"));
        // The cell shows the bare name, so the tooltip has to tell which folder the file is in.
        QCOMPARE(preview->model()->index(rowOfFile(*preview->model(), "c.tcx"), Column::FileColumn).data(Qt::ToolTipRole).toString(),
                 m_season + QStringLiteral("/watch/c.tcx"));
        QVERIFY(preview->importButton()->isEnabled());
        // Reading and planning must leave the log alone: no performance, and the new route exists
        // only in the preview.
        QCOMPARE(performanceLines(m_frame->log()), QStringList());
        QCOMPARE(routesOf(m_frame->log()), QStringList{"Canal 5"});
    }

    void aNewRouteRenamedGoesInWithTheSeason()
    {
        openFrameOnNewLog(QStringLiteral("log-renamed"));
        ActivityPreview* preview = readPreview({m_season});
        QVERIFY(preview);
        // The new route's name, typed: both runs on it follow.
        QComboBox* box = openRouteBox(*preview, rowOfFile(*preview->model(), "d.gpx"));
        QVERIFY(box);
        // The box holds the plain name. The words "new route: " belong to the cell's text and must
        // not end up in what is typed.
        QCOMPARE(box->currentText(), QStringLiteral("Run 7 Apr 2026"));
        // With the whole name selected, the first key replaces it instead of adding to it.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, QStringLiteral("Long canal"));
        QTest::keyClick(box, Qt::Key_Return);
        // The view may take the name in only after the key press has returned, so the test waits.
        // It waits on e.gpx, the row not edited, which proves that the name belongs to the shared
        // route and not to the row.
        QTRY_COMPARE(preview->model()->index(rowOfFile(*preview->model(), "e.gpx"), Column::RouteColumn).data().toString(),
                     QStringLiteral("new route: Long canal"));
        QCOMPARE(preview->model()->index(rowOfFile(*preview->model(), "d.gpx"), Column::RouteColumn).data().toString(),
                 QStringLiteral("new route: Long canal"));

        QTest::mouseClick(preview->importButton(), Qt::LeftButton);
        // Stored in the order of the rows, so 3 April comes after 9 April. The times are in
        // seconds, and a run without heart rate is stored with 0.
        QCOMPARE(performanceLines(m_frame->log()),
                 (QStringList{"2026-04-01 Canal 1800 152", "2026-04-07 Long canal 2880 0", "2026-04-09 Long canal 2880 0",
                              "2026-04-03 Canal 2250 0", "2026-04-05 Canal 1800 162"}));
        QCOMPARE(routesOf(m_frame->log()), (QStringList{"Canal 5", "Long canal 8.01"}));
        // Five runs but two best times, one for each route. Canal's 1800 seconds were run twice
        // and are still reported once.
        QCOMPARE(preview->statusLine()->text(),
                 QStringLiteral("5 performances imported, 1 new route; 2 best times: Canal 0:30:00, Long canal 0:48:00"));
        // Runs of the same time share the best: each route is named once, and its rank line says so.
        QCOMPARE(preview->reportLines()->text(),
                 QStringLiteral("5 performances imported, 1 new route; 2 best times: Canal 0:30:00, Long canal 0:48:00\n"
                                "=Best of 3 on Canal, level with your best (5 Apr 2026)\n"
                                "=Best of 2 on Long canal, level with your best (9 Apr 2026)"));
        // Names of routes can come from the imported files, so they must not be read as markup.
        QCOMPARE(preview->reportLines()->textFormat(), Qt::PlainText);
        // Once imported, the rows stay as they were and nothing more can be done but close.
        QVERIFY(!preview->importButton()->isEnabled());
        QVERIFY(!(preview->model()->flags(preview->model()->index(0, Column::RouteColumn)) & Qt::ItemIsEditable));
        QVERIFY(!(preview->model()->flags(preview->model()->index(0, Column::DateColumn)) & Qt::ItemIsUserCheckable));
    }

    void aSecondImportOfTheSameFolderAddsNothing()
    {
        openFrameOnNewLog(QStringLiteral("log-twice"));
        ActivityPreview* first = readPreview({m_season});
        QVERIFY(first);
        // Called directly, without the button, which another test clicks.
        first->importChosen();
        const QStringList imported = performanceLines(m_frame->log());
        QCOMPARE(imported.size(), 5);
        first->close();

        ActivityPreview* again = readPreview({m_season});
        QVERIFY(again);
        const QStringList rows = rowTexts(*again->model());
        QCOMPARE(rows.size(), 7);
        // All five runs find their route again: three on Canal, and two on the 8.01 km route that
        // the first import made. Route, date and time then agree with the log. The two unreadable
        // files make up the seven.
        QCOMPARE(rows.filter(QStringLiteral("| skip: already in the log")).size(), 5);
        QCOMPARE(rows.filter(QStringLiteral("[x]")).size(), 0);
        QCOMPARE(again->statusLine()->text(), QStringLiteral("7 files read: 0 to import, 7 to skip"));
        QVERIFY(!again->importButton()->isEnabled());
        // With no row checked, even a direct call must leave performances and routes as they were.
        again->importChosen();
        QCOMPARE(performanceLines(m_frame->log()), imported);
        QCOMPARE(routesOf(m_frame->log()), (QStringList{"Canal 5", "Run 7 Apr 2026 8.01"}));
    }

    void aRouteOfTheLogIsChosenAndARowLeftOut()
    {
        openFrameOnNewLog(QStringLiteral("log-choose"));
        addRoute(m_frame->log(), QStringLiteral("Hill"), 3.0f);
        const QString folder = m_env->makeDirectory(QStringLiteral("choose"));
        // 8, 7 and 11 km are all far from Canal's 5 and Hill's 3, and further than 3 % from each
        // other, so each run starts with a new route of its own.
        writeIn(*m_env, QStringLiteral("choose/long.gpx"), runOn(12, 48, 8.0));
        writeIn(*m_env, QStringLiteral("choose/other.gpx"), runOn(13, 40, 7.0));
        writeIn(*m_env, QStringLiteral("choose/tempo.gpx"), runOn(14, 44, 11.0, 170, QStringLiteral("Tempo")));
        ActivityPreview* preview = readPreview({folder});
        QVERIFY(preview);
        ActivityPreviewModel& model = *preview->model();
        const int longRow = rowOfFile(model, "long.gpx");
        QCOMPARE(model.index(longRow, Column::RouteColumn).data().toString(), QStringLiteral("new route: Run 12 Apr 2026"));
        QCOMPARE(model.index(rowOfFile(model, "tempo.gpx"), Column::RouteColumn).data().toString(), QStringLiteral("new route: Tempo"));

        // Picked from the box's list: the log's routes, by name.
        QComboBox* box = openRouteBox(*preview, longRow);
        QVERIFY(box);
        // Canal and Hill only: the three new routes of this import are not offered in the list.
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("Canal"));
        box->showPopup();
        QAbstractItemView* list = box->view();
        // Index 1 is Hill. The key goes to the open list and not to the box, as when a user picks
        // from it.
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(model.index(longRow, Column::RouteColumn).data().toString(), QStringLiteral("Hill"));
        // The editor must be gone before the model is changed below, so that it cannot write its
        // old choice back.
        QTRY_VERIFY(!preview->view()->viewport()->findChild<QComboBox*>());

        // A row left out is not stored; its new route is not made either.
        const QModelIndex other = model.index(rowOfFile(model, "other.gpx"), Column::DateColumn);
        QVERIFY(model.setData(other, Qt::Unchecked, Qt::CheckStateRole));
        // Distances of new routes are stored in the unit of the log's settings at the time of Import.
        QVERIFY(m_frame->log().setDistanceUnit(DistanceUnit::Miles));
        QCOMPARE(model.headerData(Column::DistanceColumn, Qt::Horizontal).toString(), QStringLiteral("Distance (mi)"));
        // 11 km / 1.609344 = 6.835 miles. The preview follows the setting at once, without reading
        // the files again.
        QCOMPARE(model.index(rowOfFile(model, "tempo.gpx"), Column::DistanceColumn).data().toString(), QStringLiteral("6.84"));
        preview->importChosen();
        // Back to kilometres before the routes are listed: Tempo keeps its 6.84, as a route's
        // distance is a bare number that is not converted when the unit changes.
        QVERIFY(m_frame->log().setDistanceUnit(DistanceUnit::Kilometres));
        QCOMPARE(performanceLines(m_frame->log()), (QStringList{"2026-04-12 Hill 2880 0", "2026-04-14 Tempo 2640 172"}));
        // There is no route of 7 km, because other.gpx was the one run on it and was left out.
        QCOMPARE(routesOf(m_frame->log()), (QStringList{"Canal 5", "Hill 3", "Tempo 6.84"}));
        QCOMPARE(preview->statusLine()->text(), QStringLiteral("2 performances imported, 1 new route; 2 best times: Hill 0:48:00, Tempo 0:44:00"));
    }

    void aNameTypedThatALogRouteHasGoesOntoIt()
    {
        openFrameOnNewLog(QStringLiteral("log-typed"));
        const QString folder = m_env->makeDirectory(QStringLiteral("typed"));
        writeIn(*m_env, QStringLiteral("typed/long.gpx"), runOn(20, 48, 8.0));
        ActivityPreview* preview = readPreview({folder});
        QVERIFY(preview);
        ActivityPreviewModel& model = *preview->model();
        const QModelIndex route = model.index(0, Column::RouteColumn);
        // The blanks around the name are dropped, and the log's route of that name is taken
        // although its 5 km are far from the run's 8: a typed name outranks the distance.
        QVERIFY(model.setData(route, QStringLiteral("  Canal ")));
        QCOMPARE(route.data().toString(), QStringLiteral("Canal"));
        // A name longer than a route's name can be is refused, and the row keeps its route.
        QVERIFY(!model.setData(route, QString(200, QLatin1Char('x'))));
        // Blanks alone leave no name. Like the one too long, it is refused by returning false, and
        // the row stays on Canal.
        QVERIFY(!model.setData(route, QStringLiteral("   ")));
        QCOMPARE(route.data().toString(), QStringLiteral("Canal"));
        // A new name makes a new route of the activity's distance.
        QVERIFY(model.setData(route, QStringLiteral("Towpath")));
        QCOMPARE(route.data().toString(), QStringLiteral("new route: Towpath"));
        preview->importChosen();
        // Towpath gets the 8 km of the run, and Canal, chosen for a while, is unchanged.
        QCOMPARE(routesOf(m_frame->log()), (QStringList{"Canal 5", "Towpath 8"}));
    }

    void aRouteDeletedMeanwhileIsRefusedAndNothingStored()
    {
        openFrameOnNewLog(QStringLiteral("log-deleted"));
        // 8 km, so that the run is put on Hill from the start and no choice has to be made.
        addRoute(m_frame->log(), QStringLiteral("Hill"), 8.0f);
        const QString folder = m_env->makeDirectory(QStringLiteral("deleted"));
        writeIn(*m_env, QStringLiteral("deleted/long.gpx"), runOn(21, 48, 8.0));
        ActivityPreview* preview = readPreview({folder});
        QVERIFY(preview);
        QCOMPARE(preview->model()->index(0, Column::RouteColumn).data().toString(), QStringLiteral("Hill"));
        // Safe to dereference, as the row above has just shown that Hill is in the log. Its number
        // is what deleteRoute needs.
        const quint16 hill = m_frame->log().findRouteByName(QStringLiteral("Hill"))->number;
        QCOMPARE(m_frame->log().deleteRoute(hill), LogStore::RouteDeletion::Deleted);
        QCOMPARE(preview->model()->index(0, Column::RouteColumn).data().toString(), QStringLiteral("(a route no longer in the log)"));
        // Must exist before importChosen, which shows a message box and would otherwise wait for
        // an answer that nobody gives.
        MessageBoxCloser boxes;
        preview->importChosen();
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
        QVERIFY2(boxes.boxes().front().text.contains(QStringLiteral("long.gpx is no longer in the log")), qPrintable(boxes.boxes().front().text));
        QCOMPARE(performanceLines(m_frame->log()), QStringList());
        // The import can be tried again once the row is put on another route.
        QVERIFY(preview->importButton()->isEnabled());
    }

    void closingWhileReadingStopsTheReader()
    {
        openFrameOnNewLog(QStringLiteral("log-close"));
        const QString folder = m_env->makeDirectory(QStringLiteral("many"));
        // An hour with a point a second, written sixty times over, so that the reading is still
        // going on when the window is closed below.
        const QByteArray hour = gpx(northwardRun(utc(2026, 3, 1, 7, 0), 3601));
        for (int i = 0; i < 60; ++i)
            writeIn(*m_env, QStringLiteral("many/run%1.gpx").arg(i, 3, 10, QLatin1Char('0')), hour);
        ActivityPreview* preview = choose({folder});
        QVERIFY(preview);
        // Becomes null when the window is deleted, where a plain pointer would be left dangling.
        QPointer<ActivityPreview> guard(preview);
        // The reader's end has not been taken in yet: the window waits for it instead of blocking.
        QVERIFY(preview->isReading());
        // close() returns false while the reader runs. The wish is remembered: the window goes by
        // itself once the reader has ended, which the wait below needs the event loop for.
        QVERIFY(!preview->close());
        QVERIFY(guard);
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 60'000);
        QCOMPARE(performanceLines(m_frame->log()), QStringList());
    }

    void anotherLogLoadedWhileReadingClosesThePreview()
    {
        openFrameOnNewLog(QStringLiteral("log-switch"));
        ActivityPreview* preview = choose({m_season});
        QVERIFY(preview);
        QPointer<ActivityPreview> guard(preview);
        // The rows were planned against the routes and performances of the first log, so they must
        // not be imported into another one.
        m_frame->log().loadNamed(m_env->makeDirectory(QStringLiteral("log-other")) + QStringLiteral("/other.prf"));
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 60'000);
    }

    void cancellingTheChoiceOpensNothing()
    {
        openFrameOnNewLog(QStringLiteral("log-cancel"));
        // An answer with no paths in it. The reset below is the other case, no answer at all, as
        // when the dialog is cancelled. Neither may open a preview, though the question is asked
        // both times.
        QVERIFY(!choose({}));
        m_chooser->activityPaths.reset();
        m_frame->command(Commands::ImportActivities);
        QCOMPARE(m_chooser->activitiesAsked, 2);
        QVERIFY(openWindows<ActivityPreview>().isEmpty());
    }

    void aFolderWithoutActivitiesSaysSo()
    {
        openFrameOnNewLog(QStringLiteral("log-empty"));
        const QString folder = m_env->makeDirectory(QStringLiteral("nothing"));
        writeIn(*m_env, QStringLiteral("nothing/readme.txt"), "no runs here");
        ActivityPreview* preview = readPreview({folder});
        QVERIFY(preview);
        QCOMPARE(preview->model()->rowCount(), 0);
        // Without this line the empty window could be taken for one that is still reading.
        QCOMPARE(preview->statusLine()->text(), QStringLiteral("No GPX, TCX or FIT file in ") + folder);
        QVERIFY(!preview->importButton()->isEnabled());
    }

    void dropsOnTheTree_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<int>("rows");
        // `rows` is the number of rows the preview must list, and -1 stands for a drop that is not
        // taken at all.
        QTest::newRow("a folder") << QStringList{"season"} << 7;
        // One activity file among the dropped ones is enough for the drop to be taken. The note is
        // then left out, which leaves 2 of 3.
        QTest::newRow("files") << QStringList{"season/a.gpx", "season/watch/c.tcx", "season/notes.txt"} << 2;
        QTest::newRow("a note alone") << QStringList{"season/notes.txt"} << -1;
    }

    void dropsOnTheTree()
    {
        QFETCH(QStringList, dropped);
        QFETCH(int, rows);
        // Each data row gets a log of its own, in a folder named after its tag: "a folder" gives
        // log-drop-a-folder.
        openFrameOnNewLog(QStringLiteral("log-drop-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        QList<QUrl> urls;
        for (const QString& path : dropped)
            urls.append(QUrl::fromLocalFile(m_env->path(path)));
        const auto data = filesData(urls);
        const bool taken = dropOn(m_frame->tree()->viewport(), *data, emptySpace(*m_frame));
        QCOMPARE(taken, rows >= 0);
        const QList<ActivityPreview*> previews = openWindows<ActivityPreview>();
        if (rows < 0) {
            // Ends here, as there is no preview for the checks below to look at.
            QVERIFY(previews.isEmpty());
            return;
        }
        QCOMPARE(previews.size(), 1);
        QVERIFY(waitForRead(*previews.front()));
        QCOMPARE(previews.front()->model()->rowCount(), rows);
        // Nothing is asked: the drop names the files.
        QCOMPARE(m_chooser->activitiesAsked, 0);
    }

    void aDroppedLogStillLoads()
    {
        openFrameOnNewLog(QStringLiteral("log-droplog"));
        const QString log = m_env->makeDirectory(QStringLiteral("log-dropped")) + QStringLiteral("/dropped.prf");
        {
            // The block ends the store's life before the drop, so that the main window is the one
            // to open the file.
            LogStore other;
            other.loadNamed(log);
        }
        QDir::setCurrent(m_env->startDirectory());
        const auto data = filesData({QUrl::fromLocalFile(log)});
        QVERIFY(dropOn(m_frame->tree()->viewport(), *data, emptySpace(*m_frame)));
        // A log goes the old way: it replaces the open one, and no preview is made for it.
        QCOMPARE(m_frame->log().path(), log);
        QVERIFY(openWindows<ActivityPreview>().isEmpty());
    }

    void theFileDialogChoosesFilesOrAWholeFolder_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::optional<QStringList>>("expected");
        // m_season is already set here, since Qt Test runs initTestCase before it asks for the
        // data of a test.
        QTest::newRow("the folder shown") << QtFileChooser::kWholeFolderText << std::optional<QStringList>(QStringList{m_season});
        QTest::newRow("files") << QStringLiteral("Open")
                               << std::optional<QStringList>(QStringList{m_season + QStringLiteral("/a.gpx"), m_season + QStringLiteral("/d.gpx")});
        QTest::newRow("cancelled") << QStringLiteral("Cancel") << std::optional<QStringList>();
    }

    void theFileDialogChoosesFilesOrAWholeFolder()
    {
        QFETCH(QString, button);
        QFETCH(std::optional<QStringList>, expected);
        QtFileChooser chooser;
        // Set up before chooseActivities, which blocks in the dialog until this function has
        // pressed a button. The checks inside leave only the function when they fail, not the
        // test.
        ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QtFileChooser::kActivitiesTitle);
            dialog->setDirectory(m_season);
            // Two expected paths mark the row "files". The other rows press their button with
            // nothing selected.
            if (expected && expected->size() == 2) {
                dialog->selectFile(QStringLiteral("a.gpx"));
                // The dialog takes several names in its edit line when each is in quotes.
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("\"a.gpx\" \"d.gpx\""));
            }
            for (QAbstractButton* each : dialog->findChild<QDialogButtonBox*>()->buttons()) {
                // The "&" that marks a shortcut key is dropped on both sides, so "&Open" is found
                // as "Open".
                if (QString(each->text()).remove(QLatin1Char('&')) == QString(button).remove(QLatin1Char('&'))) {
                    each->click();
                    // The click may close the dialog, so the loop must not go on through its
                    // buttons.
                    return;
                }
            }
            QFAIL("no such button");
        });
        const std::optional<QStringList> chosen = chooser.chooseActivities(nullptr);
        // Without a dialog the function above would never run and its checks would pass unseen.
        QVERIFY(answer.seen());
        QCOMPARE(chosen, expected);
    }

    void aReadOnlyLogRefusesThePreview()
    {
        const QString folder = m_env->makeDirectory(QStringLiteral("log-readonly"));
        const QString log = folder + QStringLiteral("/training.prf");
        {
            // The log is created while it can still be written, and closed before it is made
            // read-only.
            LogStore store;
            store.loadNamed(log);
        }
        QDir::setCurrent(m_env->startDirectory());
        ReadOnlyGuard readOnly(log);
        // Some systems and users can write to such a file regardless. The test would then prove
        // nothing, so it is skipped.
        if (!readOnly.isValid())
            QSKIP("the log cannot be made read-only here");
        // Not openFrameOnNewLog, which adds a route and would fail on this log.
        m_frame = frameOn(log, &m_chooser);
        QVERIFY(m_frame->log().isReadOnly());
        MessageBoxCloser boxes;
        // The refusal comes as one message box and no window, before a file of the season is
        // listed.
        QVERIFY(!choose({m_season}));
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
    }
};

// The tests use real widgets, so they need a full QApplication.
QTEST_MAIN(TestActivityPreview)
#include "tst_activitypreview.moc"
