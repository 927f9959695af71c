#pragma once

// What the tests of the performances window share: the fixture log and its routes in a private
// directory, an opener that records what it is asked for, and readers of what a window lists.

#include "data/logstore.h"
#include "data/performance.h"
#include "fixturelogs.h"
#include "menutestkit.h"
#include "performances/performancedialog.h"
#include "performances/performancesframe.h"
#include "performances/performancesmodel.h"
#include "recordingopener.h"
#include "shell/logwindows.h"
#include "shell/windowopener.h"
#include "windowtestkit.h"

#include <QAbstractItemModelTester>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QtTest>

#include <memory>
#include <vector>

namespace PerformancesTestKit {

using Records = QList<std::uint32_t>;

using RecordingOpener = ::RecordingOpener;

/**
 * What every test of a performances window starts from: FixtureLogs::performancesWindowLog()
 * written to logs/ of a private directory and loaded, and an opener with no requests yet. A test
 * class derives from it and calls setUp() from init() and tearDown() from cleanup().
 */
class PerformancesFixture {
protected:
    void setUp()
    {
        m_directory = std::make_unique<ScratchDirectory>();
        QVERIFY(m_directory->isValid());
        const QString log = FixtureLogs::performancesWindowLog().write(m_directory->path(QStringLiteral("logs/fixture.log")));
        m_store = std::make_unique<LogStore>();
        m_store->loadNamed(log);
        m_windows = std::make_unique<LogWindows>(*m_store);
        m_opener.requests.clear();
    }

    void tearDown()
    {
        // Windows still open are closed as the program closes them; each goes once its loader is done.
        QList<QPointer<PerformancesFrame>> frames;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* frame = qobject_cast<PerformancesFrame*>(widget))
                frames.append(frame);
        }
        for (const auto& frame : frames)
            frame->close();
        for (const auto& frame : frames)
            QTRY_VERIFY(frame.isNull());
        m_windows.reset();
        m_store.reset();
        m_directory.reset();
    }

    /**
     * A window on `key`, shown, its model checked by a QAbstractItemModelTester throughout; with
     * `waitForFill`, once its fill has ended. A generated log of a million records may take a while.
     */
    PerformancesFrame* open(const DateKey& key, bool waitForFill = true)
    {
        auto* frame = new PerformancesFrame(*m_store, m_opener, key);
        // Held as the main window holds it: the window goes when another log is loaded.
        m_windows->adopt(frame, WindowRegistry::Lifetime::UntilLoad);
        new QAbstractItemModelTester(frame->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, frame);
        QSignalSpy filled(frame, &PerformancesFrame::loadFinished);
        frame->show();
        if (waitForFill && filled.isEmpty())
            filled.wait(60000);
        return frame;
    }

    std::unique_ptr<ScratchDirectory> m_directory;
    std::unique_ptr<LogStore> m_store;
    std::unique_ptr<LogWindows> m_windows;
    RecordingOpener m_opener;
};

inline Records listed(const PerformancesFrame* frame)
{
    Records records;
    for (int r = 0; r < frame->model()->rowCount(); ++r)
        records.append(frame->model()->rowAt(r).index);
    return records;
}

inline QString cell(const PerformancesFrame* frame, std::uint32_t record, int column)
{
    const std::optional<int> row = frame->model()->findRecord(record);
    return row ? frame->model()->data(frame->model()->index(*row, column)).toString() : QString();
}

inline Performance performanceOn(Date date, quint16 route, ElapsedTime time)
{
    Performance p;
    p.date = date;
    p.routeNumber = route;
    p.time = time;
    return p;
}

/** A performance form on record `index`, or a new one with `route` chosen, placed as its openers place it and shown. */
inline PerformanceDialog* showPerformanceForm(LogStore& store, qint64 index, std::optional<quint16> route = std::nullopt)
{
    auto* dialog = new PerformanceDialog(store, index, route, nullptr);
    dialog->move(150, 250);
    dialog->show();
    return dialog;
}

/** Deletes the performance forms still open; each takes its route form along. */
inline void deletePerformanceForms()
{
    QList<QPointer<PerformanceDialog>> forms;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<PerformanceDialog*>(widget))
            forms.append(form);
    }
    qDeleteAll(forms);
}

} // namespace PerformancesTestKit
