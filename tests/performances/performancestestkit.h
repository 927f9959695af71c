#pragma once

// What the tests of the performances window share: an opener that records what it is asked for,
// and readers of what a window lists.

#include "app/windowopener.h"
#include "data/performance.h"
#include "performances/performancesframe.h"
#include "performances/performancesmodel.h"

#include <QList>
#include <QMenu>

#include <vector>

namespace PerformancesTestKit {

using Records = QList<std::uint32_t>;

/** Stands in for the main window: remembers what it was asked to open. */
class RecordingOpener final : public WindowOpener {
public:
    void openWindow(const WindowRequest& request) override { requests.push_back(request); }
    std::vector<WindowRequest> requests;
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

inline QAction* findAction(const QMenu* menu, int command)
{
    for (QAction* action : menu->actions()) {
        if (action->data().toInt() == command)
            return action;
        if (action->menu()) {
            if (QAction* found = findAction(action->menu(), command))
                return found;
        }
    }
    return nullptr;
}

} // namespace PerformancesTestKit
