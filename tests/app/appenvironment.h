#pragma once

// What the main window's tests share: a private directory for every file the program touches,
// and a way to answer the modal boxes a command shows.

#include "platform/programpaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

/**
 * A temporary directory holding the profile (base path "korvalo"), TMP (so the untitled log is
 * TMP/lUntitld) and the start-up directory "start", which becomes the current directory.
 */
class AppEnvironment final {
public:
    AppEnvironment()
    {
        QDir root(m_dir.path());
        root.mkdir(QStringLiteral("tmp"));
        root.mkdir(QStringLiteral("start"));
        qputenv("TMP", root.filePath(QStringLiteral("tmp")).toLocal8Bit());
        ProgramPaths::setBasePath(root.filePath(QStringLiteral("korvalo")));
        QDir::setCurrent(root.filePath(QStringLiteral("start")));
    }
    ~AppEnvironment() { QDir::setCurrent(QDir::tempPath()); }

    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QString untitledPath() const { return path(QStringLiteral("tmp/lUntitld")); }
    QString startDirectory() const { return path(QStringLiteral("start")); }

    /** Copies a fixture into the directory (as a plain file, without its lock or type). */
    QString copyFixture(const QString& fixture, const QString& name) const
    {
        const QString target = path(name);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        QFile::copy(fixture, target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

private:
    QTemporaryDir m_dir;
};

/**
 * Answers the next modal widget that appears while it lives: `answer` inspects it and closes it.
 * It looks again on every pass of the event loop until one is there, and never outlives its scope.
 */
class ModalAnswer final {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            m_timer.stop();
            m_seen = true;
            m_title = modal->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                m_text = box->text();
                m_textFormat = box->textFormat();
            }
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
        m_timer.start();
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
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    Qt::TextFormat textFormat() const { return m_textFormat; }

private:
    std::function<void(QWidget*)> m_answer;
    QTimer m_timer;
    bool m_seen = false;
    QString m_title;
    QString m_text;
    Qt::TextFormat m_textFormat = Qt::AutoText;
};
