#pragma once

#include <QDialog>

class LogStore;
class TextSpinBox;
class QLabel;
class QPushButton;

/**
 * Preferences: the unit in which route distances are typed. OK stores the unit shown; any other
 * way out stores nothing.
 */
class PreferencesDialog final : public QDialog {
    Q_OBJECT

public:
    /** With `log`, OK stores the unit through it, so that the open windows show it at once. */
    explicit PreferencesDialog(QWidget* owner = nullptr, LogStore* log = nullptr);

    TextSpinBox* unitSpin() const { return m_units; }
    QPushButton* okButton() const { return m_ok; }
    /** The line that says a change of unit converts no distance. */
    QLabel* unitNote() const { return m_note; }

private:
    void storeAndClose();

    LogStore* m_log;
    TextSpinBox* m_units;
    QLabel* m_note;
    QPushButton* m_ok;
};
