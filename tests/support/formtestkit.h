#pragma once

// Filling in the program's forms as a user does: typing over a field, pressing a button found
// by its text, and picking an entry of a drop-down list from its list.

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

/** Puts the cursor in `field`, selects what it holds and types `text` over it key by key. */
inline void typeOver(QWidget* field, const QString& text)
{
    field->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
    QTest::keyClicks(field, text);
}

/** The push button of `window` that reads `text` ("&Save"); null when there is none. */
inline QPushButton* buttonReading(const QWidget* window, const QString& text)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

/**
 * Opens the list of `box`, moves to the entry `text` and presses Enter there, as a user picks it,
 * even when the box shows that entry already. False when the list did not open, or the box did
 * not report the choice and close its list again.
 */
inline bool pickFromList(QComboBox* box, const QString& text)
{
    box->window()->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
    const QSignalSpy picked(box, &QComboBox::activated);
    box->showPopup();
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }))
        return false;
    list->setCurrentIndex(box->model()->index(box->findText(text), box->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);
    return QTest::qWaitFor([&picked, list] { return !picked.isEmpty() && !list->isVisible(); });
}
