#pragma once

#include <QDialog>

class LogStore;
class TextSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

/**
 * Preferences: the unit in which route distances are typed, and how near a route's distance an
 * imported activity must be to go on it. OK stores what is shown; any other way out stores nothing.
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
    /** The match distance of an import of activities, in percent of a route's distance. */
    QSpinBox* matchSpin() const { return m_match; }

private:
    void storeAndClose();

    LogStore* m_log;
    TextSpinBox* m_units;
    QLabel* m_note;
    QSpinBox* m_match;
    QPushButton* m_ok;
};
