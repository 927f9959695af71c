/*
 * Declares a dialog that is the Qt parent of its three widgets, so the pointers its accessors
 * return die with it.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

/** The program's name and version. */
class ProductInformationDialog final : public QDialog {
    Q_OBJECT

public:
    explicit ProductInformationDialog(QWidget* owner = nullptr);

    QLabel* nameLabel() const { return m_name; }
    QLabel* versionLabel() const { return m_version; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLabel* m_name;
    QLabel* m_version;
    QPushButton* m_ok;
};
