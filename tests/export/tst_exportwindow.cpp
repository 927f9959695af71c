// The window's Export CSV... on real widgets: the file dialog is answered as a user would, and
// the CSV must be in place and flushed into its folder, an older export keeps its permissions,
// and the open log itself is never written over; the dialog suggests the log's name and every
// name typed ends in ".csv".

#include "data/datekey.h"
#include "data/logstore.h"
#include "exportfixture.h"
#include "platform/filesystem.h"
#include "resources/commands.h"
#include "shell/logcommands.h"
#include "windowtestkit.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using namespace ExportFixture;

namespace {

enum class Chosen { NewFile, OlderExport, TheOpenLog };

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

} // namespace

Q_DECLARE_METATYPE(Chosen)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestExportWindow final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportCsv_data();
    void exportCsv();
    void exportNamesTheFileAfterTheLogWithItsSuffix_data();
    void exportNamesTheFileAfterTheLogWithItsSuffix();

private:
    std::unique_ptr<ScratchDirectory> m_env;
};

void TestExportWindow::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
}

void TestExportWindow::cleanup()
{
    m_env.reset();
}

void TestExportWindow::exportCsv_data()
{
    QTest::addColumn<Chosen>("chosen");
    // The box the command shows; none when empty.
    QTest::addColumn<QString>("whoa");
    QTest::addColumn<int>("directorySyncs");

    QTest::newRow("a new file") << Chosen::NewFile << QString() << 1;
    QTest::newRow("over an older export") << Chosen::OlderExport << QString() << 1;
    QTest::newRow("the open log itself") << Chosen::TheOpenLog << QStringLiteral("Could not write %1: it is the log being exported") << 0;
}

void TestExportWindow::exportCsv()
{
    QFETCH(Chosen, chosen);
    QFETCH(QString, whoa);
    QFETCH(int, directorySyncs);

    m_env->makeDirectory(QStringLiteral("log"));
    writeRoutes(m_env->path(QStringLiteral("log/routes.dat")));
    // A log named like a CSV, so that choosing it gets no suffix that would make it another file.
    const QString logPath = m_env->writeFile(chosen == Chosen::TheOpenLog ? QStringLiteral("log/training.csv") : QStringLiteral("log/training.log"),
                                             logBytes());
    LogStore store;
    store.openExisting(logPath);
    const QByteArray logBefore = ScratchDirectory::readFile(logPath);
    QString path = m_env->makeDirectory(QStringLiteral("out")) + QStringLiteral("/export.csv");
    if (chosen == Chosen::OlderExport) {
        m_env->writeFile(QStringLiteral("out/export.csv"), "an older export\r\n");
        QVERIFY(QFile::setPermissions(path, kOwnerOnly));
    }
    if (chosen == Chosen::TheOpenLog)
        path = logPath;
    QMainWindow window;
    window.show();

    const std::uint64_t syncsBefore = FileSystem::directorySyncCount();
    QStringList suggested;
    ModalAnswer answer([&path, &suggested](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        suggested = dialog->selectedFiles();
        dialog->setOption(QFileDialog::DontConfirmOverwrite); // as if the user had said yes to replacing it
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, as the Save button calls it
    });
    MessageBoxCloser boxes;
    QVERIFY(LogCommands::run(Commands::ExportCsv, &window, store, DateKeys::kAllYears));

    QVERIFY(answer.seen());
    // A log named like its CSV is not offered as the file to write.
    const QString suggestion = chosen == Chosen::TheOpenLog ? QStringLiteral("log/training export.csv") : QStringLiteral("log/training.csv");
    QCOMPARE(suggested, QStringList{m_env->path(suggestion)});
    QCOMPARE(FileSystem::directorySyncCount(), syncsBefore + directorySyncs);
    QCOMPARE(ScratchDirectory::readFile(logPath), logBefore);
    if (!whoa.isEmpty()) {
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
        QCOMPARE(boxes.boxes().front().text, whoa.arg(path));
        return;
    }
    QVERIFY(boxes.boxes().empty());
    QCOMPARE(ScratchDirectory::readFile(path), kCsv);
    QCOMPARE(QDir(m_env->path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.csv")});
    if (chosen == Chosen::OlderExport)
        QCOMPARE(QFile::permissions(path), kOwnerOnly);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Exported to %1").arg(path));
}

void TestExportWindow::exportNamesTheFileAfterTheLogWithItsSuffix_data()
{
    // The name typed in the dialog's file name field; null to take what the dialog suggests.
    QTest::addColumn<QString>("typed");
    // A file that stands in the log's folder before the export; none when empty.
    QTest::addColumn<QString>("existing");
    // How the question about replacing it is answered; NoButton: no question is to come.
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    // The file in the log's folder that holds the CSV afterwards; none when empty.
    QTest::addColumn<QString>("written");

    const auto none = QMessageBox::NoButton;
    QTest::newRow("the suggestion: the log's name") << QString() << QString() << none << "training.csv";
    QTest::newRow("a name without a suffix") << "week" << QString() << none << "week.csv";
    QTest::newRow("a name with it") << "week.csv" << QString() << none << "week.csv";
    QTest::newRow("in capitals") << "Week.CSV" << QString() << none << "Week.CSV";
    QTest::newRow("a dot of its own") << "week.12" << QString() << none << "week.12.csv";
    QTest::newRow("another suffix") << "notes.txt" << QString() << none << "notes.txt.csv";
    QTest::newRow("a dot of its own, over a CSV, replaced") << "week.12" << "week.12.csv" << QMessageBox::Yes << "week.12.csv";
    QTest::newRow("a dot of its own, over a CSV, kept") << "week.12" << "week.12.csv" << QMessageBox::No << QString();
}

void TestExportWindow::exportNamesTheFileAfterTheLogWithItsSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, written);

    const QString folder = m_env->makeDirectory(QStringLiteral("log"));
    writeRoutes(m_env->path(QStringLiteral("log/routes.dat")));
    LogStore store;
    store.openExisting(m_env->writeFile(QStringLiteral("log/training.log"), logBytes()));
    const QByteArray older = "an older export\r\n";
    if (!existing.isEmpty())
        m_env->writeFile(QStringLiteral("log/") + existing, older);
    const QStringList before = QDir(folder).entryList(QDir::Files);
    QMainWindow window;
    window.show();

    QStringList suggested;
    QStringList asked;
    QStringList whoas;
    int dialogs = 0;
    // One watcher for every modal widget, so that no other closes the question first.
    QTimer watcher;
    watchModalWidgets(watcher, [&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (box->windowTitle() != QLatin1String("Export CSV")) {
                whoas << box->text();
                box->reject();
                return;
            }
            asked << box->text();
            box->button(answer == QMessageBox::NoButton ? QMessageBox::No : answer)->click();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // Asked again after a No: the user gives up.
        if (++dialogs > 1) {
            dialog->reject();
            return;
        }
        suggested = dialog->selectedFiles();
        if (!typed.isNull()) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->clear();
            QTest::keyClicks(name, typed);
        }
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, as the Save button calls it
    });
    QVERIFY(LogCommands::run(Commands::ExportCsv, &window, store, DateKeys::kAllYears));
    watcher.stop();

    QCOMPARE(suggested, QStringList{QDir(folder).filePath(QStringLiteral("training.csv"))});
    const QString target = QDir(folder).filePath(typed + QStringLiteral(".csv"));
    QCOMPARE(asked, answer == QMessageBox::NoButton ? QStringList() : QStringList{target + QStringLiteral(" already exists.\nDo you want to replace it?")});
    QCOMPARE(whoas, QStringList());
    QStringList after = before;
    if (!written.isEmpty() && !after.contains(written))
        after << written;
    after.sort();
    QStringList found = QDir(folder).entryList(QDir::Files);
    found.sort();
    QCOMPARE(found, after);
    if (!written.isEmpty()) {
        QCOMPARE(ScratchDirectory::readFile(QDir(folder).filePath(written)), kCsv);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Exported to %1").arg(QDir(folder).filePath(written)));
    } else {
        QCOMPARE(ScratchDirectory::readFile(QDir(folder).filePath(existing)), older);
        QCOMPARE(dialogs, 2);
    }
}

QTEST_MAIN(TestExportWindow)
#include "tst_exportwindow.moc"
