// The main window's file commands on real widgets: New, Open, Save as and dropping a log, with
// the file dialog replaced by a fake that hands out paths.

#include "app/datetreemodel.h"
#include "app/datetreeview.h"
#include "fixturelogs.h"
#include "frametestkit.h"
#include "data/routesfile.h"
#include "droptestkit.h"
#include "loggenerator.h"
#include "performances/performancesframe.h"
#include "performances/performancesmodel.h"
#include "readonlyguard.h"
#include "routes/routedialog.h"
#include "platform/filetype.h"
#include "resources/commands.h"
#include "windowtestkit.h"

#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// Date takes day, month, year in that order, so performanceOn(2002, 2) is dated 1 February 2002.
// The other fields keep their defaults, because these tests look at the node a workout lands under
// and at how many records there are.
Performance performanceOn(quint16 year, quint8 month)
{
    Performance p;
    p.date = Date{1, month, year};
    return p;
}

// Counts the nodes below `parent`, not `parent` itself, by adding one for a row and then whatever
// hangs under it. Started at the invalid index it covers the whole tree: a log with one workout
// gives All years, a year and a month, so 3, and the fixture with two years and three months gives
// 1 + 2 + 3 = 6.
int nodeCount(const QAbstractItemModel& model, const QModelIndex& parent = {})
{
    int count = 0;
    for (int row = 0; row < model.rowCount(parent); ++row)
        count += 1 + nodeCount(model, model.index(row, 0, parent));
    return count;
}

} // namespace

// Qt Test runs the private slots in turn. A test prepares files in its scratch directory, starts a
// frame on one of them or on the untitled log, tells the fake chooser what to answer and then
// sends a command or a drop. The results are read from the title, the tree, the log and the files
// on disk, so that a window and a file that disagree are noticed.
class TestFileCommands final : public QObject {
    Q_OBJECT

private:
    // Made anew by init() for a test and removed by cleanup(), so that no log, route file or
    // untitled log reaches the next test.
    std::unique_ptr<ScratchDirectory> m_env;
    /** Where the log that the tests copy in is built, once; nothing writes to it. */
    QTemporaryDir m_built;
    // Path of the built log with its five records. Tests open copies of it, since many of them
    // change the log they open.
    QString m_fixture;
    // Filled in by frameOn(), so a test may set its paths only after the frame has been made. This
    // class does not delete it.
    FakeFileChooser* m_chooser = nullptr;

    // The global function is named with `::` because the member of the same name hides it inside
    // the class.
    std::unique_ptr<KorvaloFrame> frameOn(const std::optional<QString>& path) { return ::frameOn(path, &m_chooser); }

    /** Drags `data` to `pos` of the tree's viewport and reports whether the tree would take it. */
    static bool dragIsTaken(KorvaloFrame& frame, const QMimeData& data, const QPoint& pos,
                            Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
    {
        return ::dragIsTaken(frame.tree()->viewport(), data, pos, actions);
    }

    static bool drop(KorvaloFrame& frame, const QMimeData& data, const QPoint& pos)
    {
        return dropOn(frame.tree()->viewport(), data, pos);
    }

private slots:
    // Runs once before the first test. If a check fails here, Qt Test does not go on to the tests,
    // which could not do without the fixture.
    void initTestCase()
    {
        QVERIFY(m_built.isValid());
        m_fixture = FixtureLogs::unsortedLog().writePerformances(m_built.filePath(QStringLiteral("unsorted.log")));
    }

    // Qt Test calls this before a test function and again for each further data row, so rows do
    // not see each other's files.
    void init()
    {
        m_env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
        QVERIFY(m_env->isValid());
    }

    // By now the test function has returned and its local frame is destroyed, so the log files are
    // closed before the directory holding them goes.
    void cleanup() { m_env.reset(); }

    // New on a named log asks no question: the workouts are already in their own file, so the
    // frame just lets go of it and moves to an empty untitled log.
    void newFromANamedLog()
    {
        const QString named = m_env->copyFixture(m_fixture, QStringLiteral("logs/named.log"));
        // The routes go into the directory of the log, and before the frame starts, since that is
        // where the log looks for them when it is opened.
        LogGenerator().writeRoutes(m_env->path(QStringLiteral("logs")));
        auto frame = frameOn(named);
        const std::size_t routes = frame->log().routes().all().size();
        // With no routes at the start, the comparison of the two counts at the end would prove
        // nothing.
        QVERIFY(routes > 0);

        frame->command(Commands::New);

        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - Untitled"));
        QVERIFY(frame->log().isUntitled());
        QCOMPARE(nodeCount(*frame->treeModel()), 1);
        // Five records, as in the fixture: starting a new log must neither empty nor extend the
        // one that was open.
        QCOMPARE(QFileInfo(named).size(), qint64(5 * PerformanceRecord::kSize));
        // The routes stay those of the directory that was current.
        QCOMPARE(frame->log().routes().all().size(), routes);
        // The named log was let go: it can be opened again.
        PerformancesFile reopened;
        // Nothing is compared after this call. An exception out of open() is what would fail the
        // test.
        reopened.open(named, RecordFile::OpenMode::OpenExisting);
    }

    void newWhileUntitledStartsAnEmptyLog()
    {
        auto frame = frameOn(std::nullopt);
        // Index -1 adds a new record instead of replacing one, and the frame's tree gains the year
        // and the month at once: 1 + 1 + 1 = 3 nodes.
        frame->log().savePerformance(performanceOn(2002, 2), -1);
        QCOMPARE(nodeCount(*frame->treeModel()), 3);

        // A log with workouts is let go only after the exit question has been answered Yes.
        ModalAnswer box = ModalAnswer::pressing(QMessageBox::Yes);
        // The question is modal, so this call comes back only after the box has been answered. The
        // answer therefore has to be waiting before the command is sent.
        frame->command(Commands::New);

        QVERIFY(box.seen());
        QCOMPARE(box.text(), QStringLiteral("Untitled not saved. Are you sure you want to exit?"));
        QCOMPARE(frame->log().performances()->count(), 0u);
        // The untitled file exists again but holds no record, so the old workout is gone from the
        // disk as well as from the tree.
        QCOMPARE(QFileInfo(m_env->untitledPath()).size(), qint64(0));
        QCOMPARE(nodeCount(*frame->treeModel()), 1);
    }

    // The chooser is given no path, which stands for a user who closes the dialog without
    // choosing. The workout saved first would show up as lost if the frame dropped its log before
    // asking.
    void openCancelledChangesNothing()
    {
        auto frame = frameOn(std::nullopt);
        frame->log().savePerformance(performanceOn(2002, 2), -1);
        const QString title = frame->windowTitle();

        frame->command(Commands::Open);

        // Shows that the command got as far as the dialog. Without this check a command that did
        // nothing would pass too.
        QCOMPARE(m_chooser->openAsked, 1);
        QCOMPARE(frame->windowTitle(), title);
        QVERIFY(frame->log().isUntitled());
        QCOMPARE(frame->log().performances()->count(), 1u);
        QCOMPARE(nodeCount(*frame->treeModel()), 3);
    }

    void openLoadsTheChosenLog()
    {
        const QString chosen = m_env->copyFixture(m_fixture, QStringLiteral("logs/chosen.log"));
        auto frame = frameOn(std::nullopt);
        m_chooser->openPath = chosen;

        frame->command(Commands::Open);

        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - ") + chosen);
        QVERIFY(!frame->log().isUntitled());
        // The untitled log held no workouts, so it is given up without a question and its file is
        // removed.
        QVERIFY(!QFile::exists(m_env->untitledPath()));
        QCOMPARE(nodeCount(*frame->treeModel()), 6);
        QCOMPARE(QDir::currentPath(), m_env->path(QStringLiteral("logs")));
        // Only the log was copied into this directory, so the route file must have been made when
        // the log was opened.
        QVERIFY(QFile::exists(m_env->path(QStringLiteral("logs/routes.dat"))));
    }

    // A log that cannot be written is still shown, with a note in the title, and an attempt to
    // change it ends in a message while the file keeps its bytes. A read-only log is also not held
    // exclusively, which the second store at the end shows.
    void readOnlyLogIsViewedAndRefusesChanges()
    {
        const QString chosen = stampedLog(*m_env, m_fixture, QStringLiteral("logs/shared.log"));
        LogGenerator().writeRoutes(m_env->path(QStringLiteral("logs")));
        const QByteArray before = ScratchDirectory::readFile(chosen);
        // Declared before the frame and so destroyed after it: the file stays read-only for as
        // long as the frame has it open.
        const ReadOnlyGuard readOnly(chosen);
        if (!readOnly.isValid())
            QSKIP(ReadOnlyGuard::skipReason());
        auto frame = frameOn(std::nullopt);
        m_chooser->openPath = chosen;

        frame->command(Commands::Open);

        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - ") + chosen + QStringLiteral(" (read-only)"));
        QCOMPARE(nodeCount(*frame->treeModel()), 6);

        // A route typed into the route form is refused with the error's own text.
        frame->command(Commands::CreateRoute);
        // The command does not hand back the form it opens, so it is looked up among the top-level
        // windows, and the first match is kept.
        RouteDialog* form = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            form = form ? form : qobject_cast<RouteDialog*>(widget);
        QVERIFY(form);
        // Line edits that sit inside other controls, such as the one in a spin box, are children
        // of those controls. Looking at direct children leaves them out, so that the first hit is
        // a field of the form itself.
        form->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).at(0)->setText(QStringLiteral("Hill"));
        const MessageBoxCloser closer;
        // The message box would block save(), which is why the closer is set up just before it. A
        // false result means the form did not store its route.
        QVERIFY(!form->save());
        QCOMPARE(closer.boxes().size(), std::size_t{1});
        QVERIFY2(closer.boxes().front().text.contains(QLatin1String("read-only")), qPrintable(closer.boxes().front().text));
        delete form;
        QCOMPARE(ScratchDirectory::readFile(chosen), before);

        // A second copy of the program may view it at the same time.
        LogStore second;
        second.openExisting(chosen);
        QVERIFY(second.isReadOnly());
    }

    void openFailures_data()
    {
        QTest::addColumn<bool>("chooseTheOpenLog");
        QTest::newRow("the log that is open") << true;
        QTest::newRow("a file that does not exist") << false;
    }

    // Both rows must end the same way: one message, and the old log still open. The first row
    // fails because the frame itself holds the file, the second because there is nothing to open.
    void openFailures()
    {
        QFETCH(bool, chooseTheOpenLog);
        const QString open = m_env->copyFixture(m_fixture, QStringLiteral("open.log"));
        auto frame = frameOn(open);
        m_chooser->openPath = chooseTheOpenLog ? open : m_env->path(QStringLiteral("missing.log"));

        ModalAnswer box = ModalAnswer::pressing(QMessageBox::Ok);
        frame->command(Commands::Open);

        QVERIFY(box.seen());
        QCOMPARE(box.title(), QStringLiteral("Whoa!"));
        QCOMPARE(box.text(), QStringLiteral("File could not be opened."));
        // In its default mode a message box guesses whether a text is rich text. Plain text shows
        // the message as it was written.
        QCOMPARE(box.textFormat(), Qt::PlainText);
        // The log that was open stays loaded and usable.
        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - ") + open);
        QCOMPARE(nodeCount(*frame->treeModel()), 6);
        frame->log().savePerformance(performanceOn(2010, 10), -1);
        // Five records from the fixture and the one just added. Saving works only if the failed
        // attempt left the old log open for writing.
        QCOMPARE(frame->log().performances()->count(), 6u);
        // Open must not fall back to creating the file it was asked for.
        QVERIFY(!QFile::exists(m_env->path(QStringLiteral("missing.log"))));
    }

    // Save as on an untitled log moves the frame to the new file and removes the untitled one. Of
    // the two workouts the first is deleted beforehand, to show how a deleted record travels with
    // the copy.
    void saveAsCopiesTheUntitledLog()
    {
        auto frame = frameOn(std::nullopt);
        frame->log().savePerformance(performanceOn(2002, 2), -1);
        frame->log().savePerformance(performanceOn(2003, 3), -1);
        frame->log().deletePerformance(0);
        QDir().mkpath(m_env->path(QStringLiteral("saved")));
        const QString target = m_env->path(QStringLiteral("saved/copy.log"));
        m_chooser->saveAsPath = target;

        frame->command(Commands::SaveAs);

        QCOMPARE(m_chooser->saveAsAsked, 1);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - ") + target);
        QVERIFY(!frame->log().isUntitled());
        QVERIFY(!QFile::exists(m_env->untitledPath()));
        // Deleting marks the record and leaves it in place, so two records are copied although
        // just one counts. The tree shows All years, 2003 and March, which makes 3 nodes.
        QCOMPARE(QFileInfo(target).size(), qint64(2 * PerformanceRecord::kSize));
        QVERIFY(isPerformancesFile(target));
        QVERIFY(QFile::exists(m_env->path(QStringLiteral("saved/routes.dat"))));
        // The deleted record was copied but is not in the tree.
        QCOMPARE(nodeCount(*frame->treeModel()), 3);
    }

    void saveAsCancelledChangesNothing()
    {
        auto frame = frameOn(std::nullopt);
        frame->command(Commands::SaveAs);
        QCOMPARE(m_chooser->saveAsAsked, 1);
        QVERIFY(frame->log().isUntitled());
        QVERIFY(QFile::exists(m_env->untitledPath()));
    }

    // Copying a file onto itself could empty it before it is read, so the command has to fail and
    // leave log, title and tree as they were.
    void saveAsOntoTheOpenLogFails()
    {
        const QString open = m_env->copyFixture(m_fixture, QStringLiteral("open.log"));
        auto frame = frameOn(open);
        m_chooser->saveAsPath = open;

        ModalAnswer box = ModalAnswer::pressing(QMessageBox::Ok);
        frame->command(Commands::SaveAs);

        QVERIFY(box.seen());
        QCOMPARE(box.title(), QStringLiteral("Whoa!"));
        QCOMPARE(box.text(), QStringLiteral("Could not save the file because of an error."));
        QCOMPARE(QFileInfo(open).size(), qint64(5 * PerformanceRecord::kSize));
        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - ") + open);
        QCOMPARE(nodeCount(*frame->treeModel()), 6);
        QCOMPARE(frame->log().performances()->count(), 5u);
    }

    void dropOnEmptySpaceLoadsTheLog()
    {
        const QString dropped = stampedLog(*m_env, m_fixture, QStringLiteral("logs/dropped.log"));
        auto frame = frameOn(std::nullopt);
        // Drop positions are worked out from the laid-out tree, so the window has to be on screen
        // before emptySpace() is asked for one.
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        const auto data = filesData({QUrl::fromLocalFile(dropped)});

        QVERIFY(dragIsTaken(*frame, *data, emptySpace(*frame)));
        QVERIFY(drop(*frame, *data, emptySpace(*frame)));
        QVERIFY(frame->isVisible());

        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - ") + dropped);
        QVERIFY(!QFile::exists(m_env->untitledPath()));
        QCOMPARE(nodeCount(*frame->treeModel()), 6);
        QCOMPARE(QDir::currentPath(), m_env->path(QStringLiteral("logs")));
    }

    // A source that is told its data was moved may delete the original, which here would be the
    // user's log. The tree therefore answers Copy when both actions are offered and refuses a drag
    // that allows Move alone.
    void dropNeverAnswersMove()
    {
        const QString dropped = stampedLog(*m_env, m_fixture, QStringLiteral("dropped.log"));
        auto frame = frameOn(std::nullopt);
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        const auto data = filesData({QUrl::fromLocalFile(dropped)});
        QDragEnterEvent enter(emptySpace(*frame), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame->tree()->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QVERIFY(!dragIsTaken(*frame, *data, emptySpace(*frame), Qt::MoveAction));
    }

    void dropRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file without the type") << "untyped";
        QTest::newRow("over a node") << "over node";
        QTest::newRow("not a local file") << "remote";
        QTest::newRow("no file at all") << "text";
    }

    // Both files come from the same fixture and differ in the type stamped on one of them. The
    // rows over a node and with plain text use the stamped log, so that the place or the form of
    // the data is what gets them refused.
    void dropRefused()
    {
        QFETCH(QString, kind);
        const QString typed = stampedLog(*m_env, m_fixture, QStringLiteral("typed.log"));
        const QString untyped = m_env->copyFixture(m_fixture, QStringLiteral("untyped.log"));
        auto frame = frameOn(std::nullopt);
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        const QModelIndex root = frame->treeModel()->index(0, 0);
        QPoint pos = emptySpace(*frame);
        std::unique_ptr<QMimeData> data;
        if (kind == QLatin1String("untyped")) {
            data = filesData({QUrl::fromLocalFile(untyped)});
        } else if (kind == QLatin1String("over node")) {
            data = filesData({QUrl::fromLocalFile(typed)});
            // The same file would be taken over empty space; the centre of the root node is
            // certain to lie on a node.
            pos = frame->tree()->visualRect(root).center();
        } else if (kind == QLatin1String("remote")) {
            data = filesData({QUrl(QStringLiteral("https://example.com/typed.log"))});
        } else {
            data = std::make_unique<QMimeData>();
            // The text is the path of a good log, but it comes as text and not as a file URL, and
            // that is not enough.
            data->setText(typed);
        }

        QVERIFY(!dragIsTaken(*frame, *data, pos));
        QVERIFY(!drop(*frame, *data, pos));

        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - Untitled"));
        QVERIFY(QFile::exists(m_env->untitledPath()));
    }

    void openRefusesAFileThatIsNoLog()
    {
        const QString open = m_env->copyFixture(m_fixture, QStringLiteral("open.log"));
        // A photograph's worth of bytes in which no record holds a date: no record is a performance.
        QByteArray garbage;
        // i % 7 runs from 0 to 6, so the bytes run from 224 to 230, too large for a day or a month
        // wherever a record begins. The 5 extra bytes leave an incomplete record at the end.
        for (std::size_t i = 0; i < 40 * PerformanceRecord::kSize + 5; ++i)
            garbage.append(static_cast<char>(0xE0 + i % 7));
        const QString foreign = m_env->writeFile(QStringLiteral("holiday.jpg"), garbage);
        auto frame = frameOn(open);
        m_chooser->openPath = foreign;

        ModalAnswer box = ModalAnswer::pressing(QMessageBox::Ok);
        frame->command(Commands::Open);

        QVERIFY(box.seen());
        QCOMPARE(box.title(), QStringLiteral("Whoa!"));
        QCOMPARE(box.text(), foreign + QStringLiteral(" is not a performances file."));
        QCOMPARE(box.textFormat(), Qt::PlainText);
        // Refusing a file must leave it alone: its bytes are the same, and the next check shows
        // that it was not stamped with the log's file type either.
        QCOMPARE(ScratchDirectory::readFile(foreign), garbage);
        QCOMPARE(readFileType(foreign), QString());
        // The log that was open stays loaded and usable.
        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - ") + open);
        QCOMPARE(nodeCount(*frame->treeModel()), 6);
        frame->log().savePerformance(performanceOn(2010, 10), -1);
        QCOMPARE(frame->log().performances()->count(), 6u);
    }

    // Three records of a thousand are spoiled on disk. The frame must leave them out, say so once,
    // and not repair or remove them in the file.
    void damagedRecordsAreLeftOutAndToldOnce()
    {
        QVERIFY(QDir().mkpath(m_env->path(QStringLiteral("logs"))));
        const QString path = m_env->path(QStringLiteral("logs/damaged.log"));
        LogGenerator generator;
        generator.records = 1000;
        generator.writePerformances(path);
        generator.writeRoutes(m_env->path(QStringLiteral("logs")));
        {
            QFile file(path);
            // ReadWrite keeps the contents, where WriteOnly alone would cut the file to nothing.
            // The surrounding scope closes the file, so the changed bytes are on disk before they
            // are read back.
            QVERIFY(file.open(QIODevice::ReadWrite));
            // A day of 0, a thirteenth month and 75 minutes: none of them can be a workout.
            const std::pair<qint64, char> damage[] = {{17 * PerformanceRecord::kSize + PerformanceRecord::kDay, 0},
                                                      {500 * PerformanceRecord::kSize + PerformanceRecord::kMonth, 13},
                                                      {999 * PerformanceRecord::kSize + PerformanceRecord::kMinutes, 75}};
            // An offset is the record number times the record size plus the place of the field, so
            // the first entry hits the day of record 17. One byte is overwritten and the file
            // keeps its length.
            for (const auto& [offset, byte] : damage) {
                file.seek(offset);
                file.write(&byte, 1);
            }
        }
        const QByteArray bytes = ScratchDirectory::readFile(path);

        const MessageBoxCloser boxes;
        auto frame = frameOn(path);
        // The message may appear only once the event loop runs, so the count is polled and not
        // read at once.
        QTRY_COMPARE(boxes.boxes().size(), std::size_t{1});
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("3 records of this log are damaged and have been left out. They stay in the file as they are."));
        QCOMPARE(boxes.boxes()[0].format, Qt::PlainText);

        // The root stands for all years, so its list has to hold the whole log apart from the
        // damaged records.
        frame->openNode(*frame->treeModel()->root());
        PerformancesFrame* list = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* performances = qobject_cast<PerformancesFrame*>(widget))
                list = performances;
        }
        QVERIFY(list);
        // 1000 records less the 3 damaged ones. The list fills while events are handled, hence the
        // waiting.
        QTRY_COMPARE(list->model()->rowCount(), 997);
        for (const std::uint32_t damaged : {17u, 500u, 999u})
            QVERIFY(!list->model()->findRecord(damaged));
        // Comparing to a bool keeps the contents of a large file out of the failure message.
        QCOMPARE(ScratchDirectory::readFile(path) == bytes, true);
        // Opening the list reads the same log again, and the message must not come a second time.
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
    }

    void droppedLogThatCannotBeOpenedIsReported()
    {
        // The log that is open is held by this very window, so opening it again fails.
        const QString open = stampedLog(*m_env, m_fixture, QStringLiteral("open.log"));
        auto frame = frameOn(open);
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        const auto data = filesData({QUrl::fromLocalFile(open)});

        ModalAnswer box = ModalAnswer::pressing(QMessageBox::Ok);
        // The drop itself counts as taken, because the file has the right type and lands on empty
        // space. That it cannot be opened is reported by the box and not by refusing the drop.
        QVERIFY(drop(*frame, *data, emptySpace(*frame)));

        QVERIFY(box.seen());
        QCOMPARE(box.text(), QStringLiteral("File could not be opened."));
        QCOMPARE(frame->windowTitle(), QStringLiteral("Korvalo - ") + open);
        QCOMPARE(nodeCount(*frame->treeModel()), 6);
        QVERIFY(frame->isVisible());
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
