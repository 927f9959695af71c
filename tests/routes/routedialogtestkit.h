#pragma once

// What the tests of the route form share: the fixture routes (FixtureLogs::hillLakeRiverRoutes())
// written to logs/ of a private directory and loaded, forms opened on them, typing, and readers
// of the routes file's bytes.

#include "data/logstore.h"
#include "data/routerecord.h"
#include "fixturelogs.h"
#include "routes/routedialog.h"
#include "windowtestkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QtTest>

#include <memory>
#include <optional>

namespace RouteDialogTestKit {

inline constexpr quint16 kHill = 0;
inline constexpr quint16 kLake = 1;

inline QByteArray routesBytes(const QString& directory)
{
    QFile file(QDir(directory).filePath(QStringLiteral("routes.dat")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline RouteRecord recordAt(const QString& directory, quint16 number)
{
    const QByteArray bytes = routesBytes(directory);
    return RouteRecord::decode(bytes.constData() + std::size_t{number} * RouteLayout::kSize);
}

inline int recordCount(const QString& directory)
{
    return static_cast<int>(routesBytes(directory).size() / static_cast<int>(RouteLayout::kSize));
}

/** Types `text` key by key; QTest's own key clicks take ASCII only. */
inline void typeKeys(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

/**
 * The routes Hill (0), Lake (1), River (2) and a deleted record 3 in logs/ of a private
 * directory, loaded with an empty log. A test class derives from it and calls setUp() from
 * init() and tearDown() from cleanup().
 */
class RouteDialogFixture {
protected:
    void setUp()
    {
        m_directory = std::make_unique<ScratchDirectory>();
        QVERIFY(m_directory->isValid());
        m_logDirectory = m_directory->makeDirectory(QStringLiteral("logs"));
        FixtureLogs::hillLakeRiverRoutes().writeRoutes(m_logDirectory);
        m_store = std::make_unique<LogStore>();
        m_store->loadNamed(m_directory->path(QStringLiteral("logs/test.log")));
        QCOMPARE(m_store->routes().size(), std::size_t{3});
    }

    void tearDown()
    {
        QLocale::setDefault(QLocale::c());
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<RouteDialog*>(widget))
                delete widget;
        }
        m_store.reset();
        m_directory.reset();
    }

    /** A form on `route`, or a new route with none, shown and active. */
    RouteDialog* dialog(std::optional<quint16> route, bool standAlone)
    {
        auto* dialog = new RouteDialog(*m_store, route, standAlone, nullptr);
        dialog->show();
        dialog->activateWindow();
        return dialog;
    }

    /** Puts the cursor in `field` and types `text` over what it holds. */
    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        typeKeys(field, text);
    }

    std::unique_ptr<ScratchDirectory> m_directory;
    std::unique_ptr<LogStore> m_store;
    QString m_logDirectory;
};

} // namespace RouteDialogTestKit
