// The help viewer and F1: the help commands of the main window, the panel of the focused
// control or of the highlighted menu item, and a help file that is missing.

#include "app/helpkeyfilter.h"
#include "app/helpviewer.h"
#include "app/korvaloframe.h"
#include "app/preferencesdialog.h"
#include "platform/widgets/textspinbox.h"
#include "app/datetreeview.h"
#include "resources/commands.h"
#include "menutestkit.h"
#include "windowtestkit.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace {


/** Gives `widget` the keyboard focus in its active window. */
bool focus(QWidget* widget)
{
    // The steps build on each other: a window has to be shown before it can be activated, and
    // QApplication names a focus widget only while one of its windows is active.
    QWidget* window = widget->window();
    window->show();
    window->activateWindow();
    // Activation is granted by the window system some time after it is asked for. Giving up here
    // lets the caller's QVERIFY fail in the right place.
    if (!QTest::qWaitForWindowActive(window))
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; });
}

} // namespace

// Each test gets a main window and one help viewer that reads a copy of the test help file. The
// tests ask for a panel directly, through a command or through F1, and then compare the anchor the
// viewer ended up at.
class TestHelp final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<KorvaloFrame> m_frame;
    // The frame owns the viewer as its parent. The guarded pointer turns null when the frame
    // destroys it, so tests can ask whether the viewer is still there.
    QPointer<HelpViewer> m_help;

private slots:
    void init()
    {
        m_env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
        QVERIFY(m_env->isValid());
        // The copy has to be in place before the viewer is made, since the viewer is handed the
        // same path.
        QFile::copy(QFINDTESTDATA("data/help.html"), ProgramPaths::helpPath());
        m_frame = std::make_unique<KorvaloFrame>(std::nullopt);
        m_help = new HelpViewer(ProgramPaths::helpPath(), m_frame.get());
    }

    // Destroying the frame destroys the viewer with it, and the shared instance must then be
    // empty, or the next init() would meet a stale one. The scratch directory with the help file
    // goes last.
    void cleanup()
    {
        m_frame.reset();
        QVERIFY(!HelpViewer::instance());
        m_env.reset();
    }

    void viewerIsTitledAndFindsThePanels()
    {
        QCOMPARE(HelpViewer::instance(), m_help);
        QCOMPARE(m_help->windowTitle(), QStringLiteral("Korvalo Help"));
        m_help->showPanel(2001);
        QVERIFY(m_help->isVisible());
        QCOMPARE(m_help->currentAnchor(), QStringLiteral("2001"));
        for (const char* anchor : {"index", "general", "using", "2001", "2601", "1103", "3200", "3201"})
            QVERIFY2(m_help->hasAnchor(QString::fromLatin1(anchor)), anchor);
        QVERIFY(m_help->browser()->toPlainText().contains(QStringLiteral("Starts a new untitled log.")));
    }

    // A panel without an anchor of its own still leads somewhere: 1100 goes to the general help,
    // and a number that means nothing goes to the index.
    void panelsThatAreMissing_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("frame window panel is the general help") << 1100 << "general";
        QTest::newRow("unknown panel shows the index") << 4242 << "index";
    }

    void panelsThatAreMissing()
    {
        QFETCH(int, panel);
        QFETCH(QString, anchor);
        m_help->showPanel(panel);
        QCOMPARE(m_help->currentAnchor(), anchor);
    }

    void helpCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("anchor");
        // The commands are cast to int because QFETCH needs exactly the type the column was
        // declared with.
        QTest::newRow("Help index") << int(Commands::HelpIndex) << "index";
        QTest::newRow("General help") << int(Commands::GeneralHelp) << "general";
        QTest::newRow("Using help") << int(Commands::UsingHelp) << "using";
        QTest::newRow("Keys") << int(Commands::KeysHelp) << "2601";
    }

    void helpCommands()
    {
        QFETCH(int, command);
        QFETCH(QString, anchor);
        m_frame->command(command);
        QVERIFY(m_help->isVisible());
        QCOMPARE(m_help->currentAnchor(), anchor);
    }

    void f1ShowsThePanelOfTheFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("distance units spin") << "spin" << "3200";
        QTest::newRow("OK button") << "ok" << "3201";
        QTest::newRow("main window tree") << "tree" << "general";
        QTest::newRow("the help itself") << "help" << "using";
    }

    // Focus is put on a real control and F1 is sent to whatever has the focus, so the path from
    // key to panel is the one a user takes. The tree has no closer panel and ends at the general
    // help; F1 inside the help explains the help.
    void f1ShowsThePanelOfTheFocusedControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, anchor);
        PreferencesDialog dialog(m_frame.get());
        QWidget* target = nullptr;
        if (control == QLatin1String("spin"))
            target = dialog.unitSpin();
        else if (control == QLatin1String("ok"))
            target = dialog.okButton();
        else if (control == QLatin1String("tree"))
            target = m_frame->tree();
        else
            target = m_help->browser();
        QVERIFY(focus(target));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);

        QVERIFY(m_help->isVisible());
        QCOMPARE(m_help->currentAnchor(), anchor);
    }

    // The label has no panel, so the search goes up to the dialog and finds 1103. The spin box has
    // its own, 3200, which wins over the dialog's. A widget with no panel and no parent yields
    // nothing.
    void f1ClimbsToTheNearestPanel()
    {
        PreferencesDialog dialog;
        auto* plain = new QLabel(QStringLiteral("no panel"), &dialog);
        QCOMPARE(HelpKeyFilter::panelOf(plain), std::optional<int>(1103));
        QCOMPARE(HelpKeyFilter::panelOf(dialog.unitSpin()), std::optional<int>(3200));
        QWidget orphan;
        QCOMPARE(HelpKeyFilter::panelOf(&orphan), std::nullopt);
    }

    void f1InAMenuShowsTheHighlightedItem()
    {
        QVERIFY(focus(m_frame->tree()));
        QMenu* background = m_frame->backgroundMenu();
        background->popup(m_frame->mapToGlobal(QPoint(20, 20)));
        QVERIFY(background->isVisible());
        QMenu* file = findAction(*background, Commands::FileMenu)->menu();
        // Highlighting and opening the submenu by hand keeps the test independent of mouse
        // movement and menu delays.
        background->setActiveAction(file->menuAction());
        file->popup(background->mapToGlobal(QPoint(background->width(), 0)));
        QVERIFY(file->isVisible());
        file->setActiveAction(findAction(*file, Commands::New));

        // Two menus are open, each with a highlighted item. The inner one decides: New is command
        // 2001, and the help shows the panel with that number.
        QTest::keyClick(file, Qt::Key_F1);

        QCOMPARE(m_help->currentAnchor(), QStringLiteral("2001"));
        file->hide();
        background->hide();
    }

    void helpStaysUsableOverAModalDialog()
    {
        QString shownByF1;
        QString shownByClick;
        // The function runs while the Settings command below is still waiting in its modal dialog.
        // It notes the two anchors in the outer strings, which are compared after the command has
        // returned.
        ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<PreferencesDialog*>(modal);
            QVERIFY(dialog);
            QVERIFY(focus(dialog->unitSpin()));
            QTest::keyClick(dialog->unitSpin(), Qt::Key_F1);
            shownByF1 = m_help->currentAnchor();
            // A click that goes through the window system, where a modal dialog blocks the
            // windows it does not own.
            QPushButton* index = nullptr;
            // The button is found by its text, with the ampersand that marks its shortcut key.
            for (QPushButton* button : m_help->findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String("&Index"))
                    index = button;
            }
            QVERIFY(index);
            QVERIFY(QTest::qWaitForWindowExposed(m_help.data()));
            // Clicks sent to a window take coordinates relative to that window, so the centre of
            // the button is mapped from the button to the viewer first.
            QTest::mouseClick(m_help->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              index->mapTo(m_help.data(), index->rect().center()));
            shownByClick = m_help->currentAnchor();
            // Closes the dialog, so that the command that opened it can return.
            dialog->reject();
        });
        m_frame->command(Commands::Settings);
        QVERIFY(answer.seen());
        QCOMPARE(shownByF1, QStringLiteral("3200"));
        QCOMPARE(shownByClick, QStringLiteral("index"));
        // The help outlives the dialog it was shown over.
        QVERIFY(m_help);
        QVERIFY(m_help->isVisible());
        // A child window is destroyed with its parent, so the viewer must belong to the main
        // window and not to the dialog that has just gone.
        QCOMPARE(m_help->parentWidget(), m_frame.get());
    }

    // A viewer without a readable file still opens and explains itself in its text, and it reports
    // no anchor, since there is no panel to be at.
    void missingHelpFileSaysSo()
    {
        HelpViewer missing(m_env->path(QStringLiteral("nowhere.hlp")));
        missing.showPanel(2001);
        QVERIFY(missing.isVisible());
        QVERIFY(missing.browser()->toPlainText().contains(QStringLiteral("could not be read")));
        QVERIFY(missing.currentAnchor().isEmpty());
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
