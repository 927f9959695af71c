#pragma once

// What the window tests of performances/ and routes/ share: a private directory for every file
// the program touches, and message boxes that are read and closed as they appear.

#include "platform/programpaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

/** A temporary directory holding the profile (base path "korvalo"), TMP and the logs. */
class TestDirectory final {
public:
    TestDirectory()
    {
        QDir root(m_dir.path());
        root.mkdir(QStringLiteral("tmp"));
        qputenv("TMP", root.filePath(QStringLiteral("tmp")).toLocal8Bit());
        ProgramPaths::setBasePath(root.filePath(QStringLiteral("korvalo")));
    }
    ~TestDirectory() { QDir::setCurrent(QDir::tempPath()); }

    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    /** Copies a fixture in as a plain, writable file. */
    QString copyFixture(const QString& fixture, const QString& name) const
    {
        const QString target = path(name);
        QFile::remove(target);
        QFile::copy(fixture, target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

private:
    QTemporaryDir m_dir;
};

/** A message box that was shown and closed. */
struct SeenBox {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

/**
 * While it lives, closes every modal message box as soon as it is up, from a zero timer that
 * finds QApplication::activeModalWidget(), and remembers what each one said.
 */
class MessageBoxCloser final {
public:
    MessageBoxCloser()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_boxes.push_back({box->windowTitle(), box->text(), box->textFormat()});
            box->reject();
        });
        m_timer.start();
    }

    const std::vector<SeenBox>& boxes() const { return m_boxes; }

private:
    QTimer m_timer;
    std::vector<SeenBox> m_boxes;
};
