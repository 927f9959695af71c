#pragma once

#include <QDialog>

#include <functional>

class QBoxLayout;
class QLayout;
class QPushButton;

/**
 * The modeless form in which one item is entered or edited. "~New" (the default button, so Enter
 * presses it) stores the form with save() and, when that succeeded, empties it with clear().
 * Escape and the close button end the dialog unless mayClose() refuses; a close by the program
 * itself (its owner going, the program quitting) always ends it. "~Help" never takes the
 * focus and shows the dialog's help panel through the handler the main window sets.
 */
class EditDialog : public QDialog {
    Q_OBJECT

public:
    using HelpHandler = std::function<void(int panel)>;

    /** Where "~Help" sends the dialog's panel; without a handler the button does nothing. */
    static void setHelpHandler(HelpHandler handler);

    int helpPanel() const { return m_helpPanel; }
    QPushButton* newButton() const { return m_newButton; }
    QPushButton* helpButton() const { return m_helpButton; }

    /** "~New": save, then clear when the save succeeded. */
    void saveAndClear();

protected:
    EditDialog(int helpPanel, QWidget* owner);

    /** Stores the form; false when it was refused (the user has been told why). */
    virtual bool save() = 0;
    virtual void clear() = 0;
    /** Whether Escape and the user's close button may end the dialog. */
    virtual bool mayClose() const { return true; }

    /** Puts the subclass's controls above the row of buttons. */
    void setFormLayout(QLayout* form);
    /** Adds a button to the row, just before "~New". */
    void addButton(QPushButton* button);

    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showHelp();

    static HelpHandler& helpHandler();

    const int m_helpPanel;
    QBoxLayout* m_layout = nullptr;
    QBoxLayout* m_buttons = nullptr;
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_newButton = nullptr;
};
