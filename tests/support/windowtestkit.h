#pragma once

// What the window tests share: a private directory for every file the program touches, and two
// ways to deal with the modal boxes a command shows: answer the next one as the test chooses, or
// close every message box as it appears and remember what it said.

#include "scratchdirectory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

/** What a modal widget showed: its title, and for a message box its text and the text's format. */
struct SeenBox {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;

    static SeenBox of(const QWidget* modal)
    {
        SeenBox seen{modal->windowTitle(), {}, Qt::AutoText};
        if (const auto* box = qobject_cast<const QMessageBox*>(modal)) {
            seen.text = box->text();
            seen.format = box->textFormat();
        }
        return seen;
    }
};

/**
 * While `timer` runs, looks on every pass of the event loop for the visible modal widget, from
 * QApplication::activeModalWidget(), and hands it to `onModal`.
 */
inline void watchModalWidgets(QTimer& timer, std::function<void(QWidget*)> onModal)
{
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [onModal = std::move(onModal)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible())
            onModal(modal);
    });
    timer.start();
}

/** While it lives, closes every modal message box as soon as it is up and remembers what each one said. */
class MessageBoxCloser final {
public:
    MessageBoxCloser()
    {
        watchModalWidgets(m_timer, [this](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return;
            m_boxes.push_back(SeenBox::of(box));
            box->reject();
        });
    }

    const std::vector<SeenBox>& boxes() const { return m_boxes; }

private:
    QTimer m_timer;
    std::vector<SeenBox> m_boxes;
};

/**
 * Answers the next modal widget that appears while it lives: `answer` inspects it and closes it.
 * It looks again on every pass of the event loop until one is there, and never outlives its scope.
 */
class ModalAnswer final {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        watchModalWidgets(m_timer, [this](QWidget* modal) {
            m_timer.stop();
            m_seen = true;
            m_box = SeenBox::of(modal);
            QPointer<QWidget> guard(modal);
            m_answer(modal);
            // An answer that failed half-way must not leave the test waiting on an open dialog.
            if (guard && guard->isVisible()) {
                if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
                    dialog->reject();
                else
                    guard->close();
            }
        });
    }

    /** Presses `button` of the message box. */
    static ModalAnswer pressing(QMessageBox::StandardButton button)
    {
        return ModalAnswer([button](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(button)->click();
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
    }

    bool seen() const { return m_seen; }
    QString title() const { return m_box.title; }
    QString text() const { return m_box.text; }
    Qt::TextFormat textFormat() const { return m_box.format; }

private:
    std::function<void(QWidget*)> m_answer;
    QTimer m_timer;
    bool m_seen = false;
    SeenBox m_box;
};

/** The visible top-level windows of type `Window`, in the order the application lists them. */
template <typename Window>
QList<Window*> openWindows()
{
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            found << window;
    }
    return found;
}

/**
 * Deletes every top-level window of type `Window`, shown or not. A window takes its menus along,
 * which are top-level widgets of their own, so the list is of guarded pointers.
 */
template <typename Window>
void deleteWindows()
{
    QList<QPointer<Window>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget))
            windows << window;
    }
    qDeleteAll(windows);
}
