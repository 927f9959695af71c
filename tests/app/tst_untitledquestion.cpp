// Letting go of the untitled log on real widgets: New, Open and a drop ask first when it holds
// workouts, in the words of the exit question with Save as... besides; what each answer leaves
// on disk is read back from the files.

#include "app/datetreeview.h"
#include "droptestkit.h"
#include "fixturelogs.h"
#include "frametestkit.h"
#include "resources/commands.h"
#include "windowtestkit.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

enum class Command { New, Open, Drop };
enum class Contents { Empty, DeletedOnly, Workouts };
enum class Reply { Discard, SaveAs, Escape, Return };

const QString kQuestion = QStringLiteral("Untitled not saved. Are you sure you want to exit?");

Performance performanceOn(quint16 year, quint8 month)
{
    Performance p;
    p.date = Date{1, month, year};
    return p;
}

QAbstractButton* buttonLabelled(const QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

/** Answers the question box as the user would: a click on a button, or a key. */
void answer(QMessageBox& box, Reply reply)
{
    QAbstractButton* button = nullptr;
    switch (reply) {
    case Reply::Discard:
        button = box.button(QMessageBox::Yes);
        break;
    case Reply::SaveAs:
        button = buttonLabelled(box, QStringLiteral("&Save as..."));
        break;
    case Reply::Escape:
        QTest::keyClick(&box, Qt::Key_Escape);
        return;
    case Reply::Return:
        QTest::keyClick(&box, Qt::Key_Return);
        return;
    }
    if (button)
        button->click();
}

/** What a message box showed, and whether the answer given to it closed it. */
struct SeenQuestion {
    SeenBox box;
    QStringList buttons;
    QString defaultButton;
    bool closedByAnswer = false;
};

/**
 * Answers the message boxes that come up, each once and in turn, with `answers`; a box beyond
 * them is closed. Remembers what every box showed.
 */
class BoxAnswers final {
public:
    using Answer = std::function<void(QMessageBox&)>;

    explicit BoxAnswers(std::vector<Answer> answers) : m_answers(std::move(answers))
    {
        watchModalWidgets(m_timer, [this](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || box == m_current)
                return;
            m_current = box;
            m_seen.push_back(seen(*box));
            if (m_seen.size() <= m_answers.size())
                m_answers[m_seen.size() - 1](*box);
            m_seen.back().closedByAnswer = !box->isVisible();
            // A box the answer did not close must not leave the test waiting on it.
            if (box->isVisible())
                box->reject();
        });
    }

    const std::vector<SeenQuestion>& seen() const { return m_seen; }

private:
    static SeenQuestion seen(const QMessageBox& box)
    {
        SeenQuestion question{.box = SeenBox::of(&box), .buttons = {}, .defaultButton = {}, .closedByAnswer = false};
        for (const QAbstractButton* button : box.buttons())
            question.buttons << button->text();
        question.buttons.sort();
        if (const QPushButton* byDefault = box.defaultButton())
            question.defaultButton = byDefault->text();
        return question;
    }

    std::vector<Answer> m_answers;
    QTimer m_timer;
    QPointer<QMessageBox> m_current;
    std::vector<SeenQuestion> m_seen;
};

BoxAnswers::Answer replying(Reply reply)
{
    return [reply](QMessageBox& box) { answer(box, reply); };
}

BoxAnswers::Answer pressingOk()
{
    return [](QMessageBox& box) {
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            ok->click();
    };
}

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Contents)
Q_DECLARE_METATYPE(Reply)

class TestUntitledQuestion final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDirectory> m_env;
    /** Where the log that the tests copy in is built, once; nothing writes to it. */
    QTemporaryDir m_built;
    QString m_fixture;
    FakeFileChooser* m_chooser = nullptr;
    std::unique_ptr<KorvaloFrame> m_frame;

    /** The untitled log in a window that is up, holding `contents`; returns the records it holds. */
    std::uint32_t startUntitled(Contents contents)
    {
        m_frame = frameOn(std::nullopt, &m_chooser);
        if (!QTest::qWaitForWindowExposed(m_frame.get()))
            qFatal("the main window did not come up");
        LogStore& log = m_frame->log();
        if (contents == Contents::DeletedOnly) {
            log.deletePerformance(log.savePerformance(performanceOn(2001, 4), -1));
        } else if (contents == Contents::Workouts) {
            // A deleted record between two workouts is copied as it is, and kept deleted.
            log.savePerformance(performanceOn(2002, 2), -1);
            log.deletePerformance(log.savePerformance(performanceOn(2002, 7), -1));
            log.savePerformance(performanceOn(2003, 3), -1);
        }
        return log.performances()->count();
    }

    /** New, or Open or a drop of `chosen`. */
    void run(Command command, const QString& chosen)
    {
        switch (command) {
        case Command::New:
            m_frame->command(Commands::New);
            break;
        case Command::Open:
            m_chooser->openPath = chosen;
            m_frame->command(Commands::Open);
            break;
        case Command::Drop: {
            const auto data = filesData({QUrl::fromLocalFile(chosen)});
            QVERIFY(dropOn(m_frame->tree()->viewport(), *data, emptySpace(*m_frame)));
            break;
        }
        }
    }

    /** The untitled log is still the open one, with the bytes it had. */
    void verifyUntitledKept(std::uint32_t records, const QByteArray& bytes) const
    {
        QVERIFY(m_frame->log().isUntitled());
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("Korvalo - Untitled"));
        QCOMPARE(m_frame->log().performances()->count(), records);
        QCOMPARE(ScratchDirectory::readFile(m_env->untitledPath()), bytes);
        // Still writable: the window goes on with it as before.
        m_frame->log().savePerformance(performanceOn(2010, 10), -1);
        QCOMPARE(m_frame->log().performances()->count(), records + 1);
    }

    /** The command went through: New's empty untitled log, or the chosen log, is open. */
    void verifySwitched(Command command, const QString& chosen) const
    {
        if (command == Command::New) {
            QVERIFY(m_frame->log().isUntitled());
            QCOMPARE(m_frame->windowTitle(), QStringLiteral("Korvalo - Untitled"));
            QCOMPARE(m_frame->log().performances()->count(), 0u);
            QCOMPARE(QFileInfo(m_env->untitledPath()).size(), qint64(0));
            return;
        }
        QVERIFY(!m_frame->log().isUntitled());
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("Korvalo - ") + chosen);
        QCOMPARE(m_frame->log().performances()->count(), 5u);
        QVERIFY(!QFile::exists(m_env->untitledPath()));
    }

    QString chosenLog() const { return stampedLog(*m_env, m_fixture, QStringLiteral("logs/chosen.log")); }

    QString saveAsTarget() const { return m_env->makeDirectory(QStringLiteral("saved")) + QStringLiteral("/copy.log"); }

    static void addCommandColumn()
    {
        QTest::addColumn<Command>("command");
    }

    static const std::vector<std::pair<Command, const char*>>& commands()
    {
        static const std::vector<std::pair<Command, const char*>> all = {
            {Command::New, "New"}, {Command::Open, "Open"}, {Command::Drop, "drop"}};
        return all;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_built.isValid());
        m_fixture = FixtureLogs::unsortedLog().writePerformances(m_built.filePath(QStringLiteral("unsorted.log")));
    }

    void init()
    {
        m_env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
        QVERIFY(m_env->isValid());
    }

    void cleanup()
    {
        m_frame.reset();
        m_env.reset();
    }

    void lettingGoOfTheUntitledLog_data()
    {
        addCommandColumn();
        QTest::addColumn<Contents>("contents");
        QTest::addColumn<Reply>("reply");
        const std::pair<Reply, const char*> replies[] = {{Reply::Discard, "Yes"},
                                                         {Reply::SaveAs, "Save as"},
                                                         {Reply::Escape, "Escape"},
                                                         {Reply::Return, "Return, the default"}};
        for (const auto& [command, commandName] : commands()) {
            // Nothing to lose, nothing asked, whatever the answer would have been.
            QTest::addRow("%s, empty", commandName) << command << Contents::Empty << Reply::Escape;
            QTest::addRow("%s, deleted records only", commandName) << command << Contents::DeletedOnly << Reply::Escape;
            for (const auto& [reply, replyName] : replies)
                QTest::addRow("%s, workouts, %s", commandName, replyName) << command << Contents::Workouts << reply;
        }
    }

    void lettingGoOfTheUntitledLog()
    {
        QFETCH(Command, command);
        QFETCH(Contents, contents);
        QFETCH(Reply, reply);
        const QString chosen = chosenLog();
        const QByteArray chosenBytes = ScratchDirectory::readFile(chosen);
        const std::uint32_t records = startUntitled(contents);
        const QByteArray untitledBytes = ScratchDirectory::readFile(m_env->untitledPath());
        const QString target = saveAsTarget();
        m_chooser->saveAsPath = target;

        const BoxAnswers boxes({replying(reply)});
        run(command, chosen);

        const bool asked = contents == Contents::Workouts;
        QCOMPARE(boxes.seen().size(), std::size_t{asked ? 1u : 0u});
        if (asked) {
            const SeenQuestion& question = boxes.seen().front();
            QCOMPARE(question.box.title, QStringLiteral("Whoa!"));
            QCOMPARE(question.box.text, kQuestion);
            QCOMPARE(question.box.format, Qt::PlainText);
            QCOMPARE(question.buttons, QStringList({QStringLiteral("&No"), QStringLiteral("&Save as..."), QStringLiteral("&Yes")}));
            QCOMPARE(question.defaultButton, QStringLiteral("&No"));
            QVERIFY(question.closedByAnswer);
        }
        const bool saved = asked && reply == Reply::SaveAs;
        QCOMPARE(m_chooser->saveAsAsked, saved ? 1 : 0);
        QCOMPARE(QFile::exists(target), saved);
        if (saved)
            QCOMPARE(ScratchDirectory::readFile(target), untitledBytes);
        if (asked && (reply == Reply::Escape || reply == Reply::Return)) {
            verifyUntitledKept(records, untitledBytes);
            // Checking that the chosen log could be opened did not leave its folder current.
            QCOMPARE(QDir::currentPath(), m_env->startDirectory());
            // ... nor held it: it can be opened at once.
            PerformancesFile chosenFile;
            chosenFile.open(chosen, RecordFile::OpenMode::OpenExisting);
            chosenFile.close();
        } else {
            verifySwitched(command, chosen);
        }
        QCOMPARE(ScratchDirectory::readFile(chosen), chosenBytes);
    }

    void saveAsNotDoneSwitchesNothing_data()
    {
        addCommandColumn();
        QTest::addColumn<bool>("fails");
        for (const auto& [command, commandName] : commands()) {
            QTest::addRow("%s, Save as cancelled", commandName) << command << false;
            QTest::addRow("%s, Save as failed", commandName) << command << true;
        }
    }

    void saveAsNotDoneSwitchesNothing()
    {
        QFETCH(Command, command);
        QFETCH(bool, fails);
        const QString chosen = chosenLog();
        const std::uint32_t records = startUntitled(Contents::Workouts);
        const QByteArray untitledBytes = ScratchDirectory::readFile(m_env->untitledPath());
        // A folder that does not exist cannot take the copy.
        const QString unwritable = m_env->path(QStringLiteral("no such folder/copy.log"));
        m_chooser->saveAsPath = fails ? std::optional<QString>(unwritable) : std::nullopt;

        const BoxAnswers boxes({replying(Reply::SaveAs), pressingOk()});
        run(command, chosen);

        QCOMPARE(m_chooser->saveAsAsked, 1);
        QCOMPARE(boxes.seen().size(), std::size_t{fails ? 2u : 1u});
        QCOMPARE(boxes.seen().front().box.text, kQuestion);
        if (fails)
            QCOMPARE(boxes.seen().back().box.text, QStringLiteral("Could not save the file because of an error."));
        QVERIFY(!QFile::exists(unwritable));
        verifyUntitledKept(records, untitledBytes);
    }

    void openThatWouldBeRefusedAsksNothing_data()
    {
        addCommandColumn();
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure");
        const QString couldNotOpen = QStringLiteral("File could not be opened.");
        QTest::newRow("Open, a file that does not exist") << Command::Open << "missing.log" << couldNotOpen;
        QTest::newRow("Open, a file that is no log") << Command::Open << "holiday.jpg" << " is not a performances file.";
        // The untitled log is held by this very window, so it cannot be opened a second time.
        QTest::newRow("drop, the untitled log itself") << Command::Drop << "tmp/lUntitld" << couldNotOpen;
    }

    void openThatWouldBeRefusedAsksNothing()
    {
        QFETCH(Command, command);
        QFETCH(QString, name);
        QFETCH(QString, failure);
        // A photograph's worth of bytes in which no record holds a date: no record is a performance.
        QByteArray garbage;
        for (std::size_t i = 0; i < 40 * PerformanceRecord::kSize + 5; ++i)
            garbage.append(static_cast<char>(0xE0 + i % 7));
        m_env->writeFile(QStringLiteral("holiday.jpg"), garbage);
        const std::uint32_t records = startUntitled(Contents::Workouts);
        const QByteArray untitledBytes = ScratchDirectory::readFile(m_env->untitledPath());
        const QString chosen = m_env->path(name);

        const BoxAnswers boxes({pressingOk()});
        run(command, chosen);

        QCOMPARE(boxes.seen().size(), std::size_t{1});
        QVERIFY2(boxes.seen().front().box.text.endsWith(failure), qPrintable(boxes.seen().front().box.text));
        QCOMPARE(QDir::currentPath(), m_env->startDirectory());
        verifyUntitledKept(records, untitledBytes);
        QVERIFY(!QFile::exists(m_env->path(QStringLiteral("missing.log"))));
    }
};

QTEST_MAIN(TestUntitledQuestion)
#include "tst_untitledquestion.moc"
