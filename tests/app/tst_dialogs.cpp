// The main window's dialogs: preferences, product information and the file dialogs behind the
// file commands.

#include "app/korvaloframe.h"
#include "app/preferencesdialog.h"
#include "app/productinformationdialog.h"
#include "app/qtfilechooser.h"
#include "data/logstore.h"
#include "data/matchtolerance.h"
#include "data/performancesfile.h"
#include "data/units.h"
#include "platform/profile.h"
#include "platform/widgets/textspinbox.h"
#include "resources/commands.h"
#include "windowtestkit.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

/** The raw stored setting, or none when the key is missing. */
std::optional<int> storedUnit()
{
    // Reads the file itself instead of calling readDistanceUnit(), so that a stored 7 comes back
    // as 7 and a missing key can be told from 0.
    QSettings settings(ProgramPaths::profilePath(), QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("Settings/Units"));
    return value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt;
}

} // namespace

// Dialogs are driven with keys and clicks as a user would, and the outcome is read back from the
// stored settings, from a signal or from the chooser's return value. Those that a command or a
// chooser opens modally are answered by a ModalAnswer set up beforehand, whose lambda copies what
// it sees into locals for the checks that follow.
class TestDialogs final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDirectory> m_env;

private slots:
    void init()
    {
        m_env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
        QVERIFY(m_env->isValid());
    }

    void cleanup() { m_env.reset(); }

    void preferencesShowTheStoredUnit_data()
    {
        QTest::addColumn<std::optional<int>>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing stored") << std::optional<int>() << "kilometres";
        QTest::newRow("kilometres") << std::optional<int>(0) << "kilometres";
        QTest::newRow("miles") << std::optional<int>(1) << "miles";
        // A number that names no entry is shown as kilometres, the first one; the same goes for -1
        // below.
        QTest::newRow("unknown value") << std::optional<int>(7) << "kilometres";
        QTest::newRow("negative value") << std::optional<int>(-1) << "kilometres";
    }

    void preferencesShowTheStoredUnit()
    {
        QFETCH(std::optional<int>, stored);
        QFETCH(QString, shown);
        // With nothing to store the key stays missing, which is what the first row is about.
        if (stored)
            writeDistanceUnit(DistanceUnit{*stored});
        PreferencesDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
        QCOMPARE(dialog.unitSpin()->entries(), (QStringList{"kilometres", "miles"}));
        QCOMPARE(dialog.unitSpin()->text(), shown);
        QVERIFY(dialog.okButton()->isDefault());
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("&OK"));
        // One line says what a change of unit does to the distances already typed.
        dialog.show();
        // A child widget counts as visible only once its window is shown, so show() has to come
        // before this check.
        QVERIFY(dialog.unitNote()->isVisible());
        QCOMPARE(dialog.unitNote()->text(),
                 QStringLiteral("Distances are stored as numbers: a change of unit changes what they mean, not the numbers."));
        QVERIFY(!dialog.unitNote()->wordWrap());
        // Without word wrap a label narrower than its size hint would cut the sentence off.
        QVERIFY(dialog.unitNote()->width() >= dialog.unitNote()->sizeHint().width());
    }

    void preferencesStoreOnlyOnOk_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("OK") << "ok" << std::optional<int>(1);
        QTest::newRow("Enter presses OK") << "enter" << std::optional<int>(1);
        // Still 7, not 0: the dialog shows kilometres for it, but leaving without OK must not tidy
        // up the stored number either.
        QTest::newRow("Escape") << "escape" << std::optional<int>(7);
        QTest::newRow("closed") << "close" << std::optional<int>(7);
    }

    void preferencesStoreOnlyOnOk()
    {
        QFETCH(QString, way);
        QFETCH(std::optional<int>, expected);
        // An unknown unit is stored so that the three outcomes differ: 7 means nothing was
        // written, 1 means miles was stored, and 0 would mean that the kilometres shown at first
        // had been written. One key press up from kilometres gives miles.
        writeDistanceUnit(DistanceUnit{7});
        PreferencesDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(dialog.unitSpin(), Qt::Key_Up);
        QCOMPARE(dialog.unitSpin()->text(), QStringLiteral("miles"));

        if (way == QLatin1String("ok"))
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        else if (way == QLatin1String("enter"))
            QTest::keyClick(dialog.unitSpin(), Qt::Key_Return);
        else if (way == QLatin1String("escape"))
            QTest::keyClick(dialog.unitSpin(), Qt::Key_Escape);
        else
            dialog.close();

        QVERIFY(!dialog.isVisible());
        // Closing the window counts as a rejection, just as Escape does.
        QCOMPARE(dialog.result(), way == QLatin1String("ok") || way == QLatin1String("enter") ? QDialog::Accepted : QDialog::Rejected);
        QCOMPARE(storedUnit(), expected);
    }

    void preferencesKeepTheMatchDistanceOfImports_data()
    {
        QTest::addColumn<std::optional<int>>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("nothing stored, 5 typed") << std::optional<int>() << 3 << "5" << 5;
        // Zero is a percentage of its own here and must not be taken for a missing value.
        QTest::newRow("7 stored, 0 typed") << std::optional<int>(7) << 7 << "0" << 0;
        // 99 is read as if nothing were stored and gives 3, while 20 is still accepted from the
        // keyboard.
        QTest::newRow("out of range stored, 20 typed") << std::optional<int>(99) << 3 << "20" << 20;
    }

    void preferencesKeepTheMatchDistanceOfImports()
    {
        QFETCH(std::optional<int>, stored);
        QFETCH(int, shown);
        QFETCH(QString, typed);
        QFETCH(int, kept);
        // Written straight to the profile, because the dialog would not show a number such as 99,
        // let alone store it.
        if (stored)
            Profile::programProfile(QStringLiteral("Settings")).writeInt(QStringLiteral("RouteMatchPercent"), *stored);
        PreferencesDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.matchSpin()->value(), shown);
        // The reader and the dialog have to agree on the value before anything is typed, also when
        // they fall back to 3.
        QCOMPARE(MatchTolerance::readPercent(), shown);
        QCOMPARE(dialog.matchSpin()->suffix(), QStringLiteral(" %"));
        // Alt+A reaches it from its label, as a user at the keyboard reaches it.
        QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), dialog.matchSpin());
        // Without the selection the typed digit would join the one already there: 5 typed beside 3
        // would not be 5.
        dialog.matchSpin()->selectAll();
        QTest::keyClicks(dialog.matchSpin(), typed);
        QTest::keyClick(dialog.matchSpin(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(MatchTolerance::readPercent(), kept);
        // The fraction is the percentage divided by 100: 5 typed gives 0.05, and 20 gives 0.2.
        QCOMPARE(MatchTolerance::readFraction(), kept / 100.0);
    }

    void preferencesTellTheOpenWindowsThroughTheLog()
    {
        writeDistanceUnit(DistanceUnit::Kilometres);
        LogStore log;
        QSignalSpy changed(&log, &LogStore::distanceUnitChanged);
        {
            // The first dialog changes the unit and is dismissed with Escape. It is destroyed at
            // the end of this scope, so the count of 0 below covers its closing as well.
            PreferencesDialog dialog(nullptr, &log);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::keyClick(dialog.unitSpin(), Qt::Key_Up);
            QTest::keyClick(dialog.unitSpin(), Qt::Key_Escape);
        }
        QCOMPARE(changed.size(), 0);
        PreferencesDialog dialog(nullptr, &log);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(dialog.unitSpin(), Qt::Key_Up);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // One signal for one confirmed change: the key press itself must not announce the unit
        // before OK does.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<DistanceUnit>(), DistanceUnit::Miles);
        QCOMPARE(storedUnit(), std::optional<int>(1));
    }

    void unitSpinStaysOnItsTwoEntries()
    {
        TextSpinBox spin({QStringLiteral("kilometres"), QStringLiteral("miles")});
        spin.show();
        // The spin box starts on its first entry, and a step down from there must not wrap round
        // to miles.
        QTest::keyClick(&spin, Qt::Key_Down);
        QCOMPARE(spin.text(), QStringLiteral("kilometres"));
        QTest::keyClick(&spin, Qt::Key_Up);
        // The second step up has nowhere to go: the value stays at 1.
        QTest::keyClick(&spin, Qt::Key_Up);
        QCOMPARE(spin.text(), QStringLiteral("miles"));
        QCOMPARE(spin.value(), 1);
        // Typing picks the entry that starts with the text.
        spin.selectAll();
        QTest::keyClicks(&spin, QStringLiteral("k"));
        // Makes the spin box take the typed text at once, without waiting for Enter or a loss of
        // focus.
        spin.interpretText();
        QCOMPARE(spin.value(), 0);
        QCOMPARE(spin.text(), QStringLiteral("kilometres"));
        spin.selectAll();
        // No entry starts with x, so the value stays on the 0 that the k above selected.
        QTest::keyClicks(&spin, QStringLiteral("x"));
        QCOMPARE(spin.value(), 0);
    }

    void settingsCommandOpensPreferencesModally()
    {
        KorvaloFrame frame(std::nullopt);
        QString title;
        // Has to exist before the command is given: the dialog is answered while command() is
        // still running, and the checks below it read what the lambda has left behind.
        ModalAnswer answer([&title](QWidget* modal) {
            title = modal->windowTitle();
            auto* dialog = qobject_cast<PreferencesDialog*>(modal);
            // A failed check in here returns from the lambda only; the test goes on after the
            // command.
            QVERIFY(dialog);
            dialog->unitSpin()->setValue(1);
            dialog->okButton()->click();
        });
        frame.command(Commands::Settings);
        // Had no dialog come up, the lambda and its checks would never have run, so this is
        // asserted first.
        QVERIFY(answer.seen());
        QCOMPARE(title, QStringLiteral("Preferences"));
        QCOMPARE(readDistanceUnit(), DistanceUnit::Miles);
    }

    void everyWindowHasTheProgramsIcon()
    {
        KorvaloFrame frame(std::nullopt);
        const QIcon icon = QApplication::windowIcon();
        for (const int size : {16, 32, 48, 256}) {
            // Asks for the exact size, because pixmap() below would also be satisfied by scaling
            // down a larger image.
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
            QVERIFY(!icon.pixmap(size).isNull());
        }
        // Equal cache keys mean the very same icon, not just one that looks alike. The plain
        // widget below is given no icon of its own and has to fall back on the application's.
        QCOMPARE(frame.windowIcon().cacheKey(), icon.cacheKey());
        QWidget other;
        QCOMPARE(other.windowIcon().cacheKey(), icon.cacheKey());
    }

    void productInformationShowsNameAndVersion()
    {
        KorvaloFrame frame(std::nullopt);
        QFont nameFont;
        QString name;
        QString version;
        ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<ProductInformationDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Product Information"));
            // Font and texts are taken as copies, so the checks after the command do not touch the
            // dialog.
            nameFont = dialog->nameLabel()->font();
            name = dialog->nameLabel()->text();
            version = dialog->versionLabel()->text();
            QCOMPARE(dialog->okButton()->text(), QStringLiteral("&OK"));
            // Wide enough for its title with a title bar's icon and buttons beside it.
            QVERIFY(dialog->width() > dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + 100);
            QVERIFY(!dialog->windowIcon().isNull());
            // Return has to press OK, which also ends the modal dialog and lets the command come
            // back.
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        frame.command(Commands::ProductInformation);
        QVERIFY(answer.seen());
        QCOMPARE(name, QStringLiteral("Korvalo"));
        QCOMPARE(version, QStringLiteral("Version: 1.1"));
        QCOMPARE(nameFont.pointSize(), 36);
        // The hint is compared rather than the family, since the fonts installed differ from one
        // machine to the next.
        QCOMPARE(nameFont.styleHint(), QFont::Serif);
    }

    void fileDialogs_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("title");
        QTest::newRow("Open") << true << "Open a Performances File";
        QTest::newRow("Save as") << false << "Save as a Performances file";
    }

    void fileDialogs()
    {
        QFETCH(bool, open);
        QFETCH(QString, title);
        // Open picks a file that exists; Save as a new one, so the dialog asks nothing more.
        const QString chosen = m_env->path(open ? QStringLiteral("start/chosen.log") : QStringLiteral("start/new.log"));
        // An empty file is enough, as the dialog only needs it to exist; the temporary QFile
        // closes it at the end of the statement.
        if (open)
            QFile(chosen).open(QIODevice::WriteOnly);
        QWidget owner;
        QtFileChooser chooser;
        // The same chooser is used twice, cancelled first and then accepted, so a cancelled dialog
        // must leave nothing behind that spoils the next.
        for (const bool accept : {false, true}) {
            QStringList filters;
            QString seenTitle;
            QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
            ModalAnswer answer([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog);
                seenTitle = dialog->windowTitle();
                filters = dialog->nameFilters();
                mode = dialog->acceptMode();
                QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Performances File (*)"));
                if (accept) {
                    dialog->selectFile(chosen);
                    // QFileDialog::accept() is protected, so it is called by name through the
                    // meta-object.
                    QMetaObject::invokeMethod(dialog, "accept");
                } else {
                    dialog->reject();
                }
            });
            const std::optional<QString> path = open ? chooser.chooseLogToOpen(&owner) : chooser.chooseSaveAsTarget(&owner);
            QVERIFY(answer.seen());
            QCOMPARE(seenTitle, title);
            // Both patterns match every name. What sets the first type apart is therefore not in
            // the pattern but in which files get listed, which the next test checks.
            QCOMPARE(filters, (QStringList{QStringLiteral("Performances File (*)"), QStringLiteral("All files (*)")}));
            QCOMPARE(mode, open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            QCOMPARE(path, accept ? std::optional<QString>(chosen) : std::nullopt);
        }
    }

    void fileDialogsListLogsUnlessAllFilesAreChosen()
    {
        QDir().mkpath(m_env->path(QStringLiteral("start/folder")));
        const QString log = m_env->path(QStringLiteral("start/a-log-with-a-rather-long-name.log"));
        {
            // Opening the path creates the log. The scope ends the object before the dialog lists
            // the directory.
            PerformancesFile stamped;
            stamped.open(log);
        }
        QFile(m_env->path(QStringLiteral("start/notes.txt"))).open(QIODevice::WriteOnly);
        // The chooser is given no directory, so its dialog starts in the current one.
        QDir::setCurrent(m_env->path(QStringLiteral("start")));

        QStringList onlyLogs;
        QStringList everything;
        int nameWidth = 0;
        int namesNeeded = 0;
        ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // These are the object names inside Qt's own file dialog; a native dialog of the
            // platform would have no such children.
            auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(list);
            // Lists the names under the directory on show, not under the model's root, and sorts
            // them so that the dialog's own order does not matter.
            const auto shown = [list] {
                QStringList names;
                for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                    names.append(list->model()->index(row, 0, list->rootIndex()).data().toString());
                names.sort();
                return names;
            };
            // The directory is read in the background, so the count is waited for: the log and the
            // folder, without notes.txt.
            QTRY_COMPARE(shown().size(), 2);
            onlyLogs = shown();
            // Widths are measured while the dialog is open and compared after it has closed.
            nameWidth = list->header()->sectionSize(0);
            namesNeeded = list->fontMetrics().horizontalAdvance(QFileInfo(log).fileName());
            // The second type, chosen from the keyboard as a user would.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            QCOMPARE(types->currentText(), QStringLiteral("Performances File (*)"));
            QTest::keyClick(types, Qt::Key_Down);
            QCOMPARE(types->currentText(), QStringLiteral("All files (*)"));
            // With all files chosen, notes.txt joins the other two.
            QTRY_COMPARE(shown().size(), 3);
            everything = shown();
            dialog->reject();
        });
        QtFileChooser chooser;
        QVERIFY(!chooser.chooseLogToOpen(nullptr));
        QVERIFY(answer.seen());
        QCOMPARE(onlyLogs, (QStringList{"a-log-with-a-rather-long-name.log", "folder"}));
        QCOMPARE(everything, (QStringList{"a-log-with-a-rather-long-name.log", "folder", "notes.txt"}));
        // The name column needs more than 24 pixels beyond the bare text of the long name; on
        // failure the message gives both widths.
        QVERIFY2(nameWidth > namesNeeded + 24, qPrintable(QStringLiteral("%1 for %2").arg(nameWidth).arg(namesNeeded)));
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
