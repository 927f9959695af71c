// The window's Export CSV... on real widgets: the file dialog is answered as a user would, and
// the CSV must be in place and flushed into its folder, an older export keeps its permissions,
// and the open log itself is never written over.

#include "data/datekey.h"
#include "data/logstore.h"
#include "exportfixture.h"
#include "platform/filesystem.h"
#include "resources/commands.h"
#include "shell/logcommands.h"
#include "windowtestkit.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using namespace ExportFixture;

namespace {

enum class Chosen { NewFile, OlderExport, TheOpenLog };

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

} // namespace

Q_DECLARE_METATYPE(Chosen)

class TestExportWindow final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportCsv_data();
    void exportCsv();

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
    const QString logPath = m_env->writeFile(QStringLiteral("log/training.log"), logBytes());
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
    ModalAnswer answer([&path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        dialog->setOption(QFileDialog::DontConfirmOverwrite); // as if the user had said yes to replacing it
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, as the Save button calls it
    });
    MessageBoxCloser boxes;
    QVERIFY(LogCommands::run(Commands::ExportCsv, &window, store, DateKeys::kAllYears));

    QVERIFY(answer.seen());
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

QTEST_MAIN(TestExportWindow)
#include "tst_exportwindow.moc"
