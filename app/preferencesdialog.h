#pragma once

#include <QDialog>

class TextSpinBox;
class QPushButton;

/**
 * Preferences: the unit in which route distances are typed. OK stores the unit shown; any other
 * way out stores nothing.
 */
class PreferencesDialog final : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget* owner = nullptr);

    TextSpinBox* unitSpin() const { return m_units; }
    QPushButton* okButton() const { return m_ok; }

private:
    void storeAndClose();

    TextSpinBox* m_units;
    QPushButton* m_ok;
};
