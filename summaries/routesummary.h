#pragma once

#include "data/routesummarytable.h"
#include "shell/commanddispatch.h"
#include "summaries/summaryframe.h"

#include <optional>

class LogStore;
class QMenu;
class RouteSummaryModel;
class WindowOpener;

/**
 * How the user has done on each route in a year, a month or all years, as the log stood when the
 * table was made (changes made while it was built included). A row's menu opens its route's form
 * or graphs its times; a row whose route has been deleted since says so instead.
 */
class RouteSummary final : public SummaryFrame {
    Q_OBJECT

public:
    static constexpr char kPlacementKey[] = "RouteSummary";

    /** Shows the window at once; its rows follow when the table of `key` is built. */
    RouteSummary(LogStore& store, WindowOpener& opener, const DateKey& key, QWidget* parent = nullptr);
    ~RouteSummary() override;

    DateKey dateKey() const { return m_key; }
    RouteSummaryModel* model() const { return m_model; }
    QMenu* rowMenu() const { return m_rowMenu; }

protected:
    void takeTable(const SummaryWorker::Table& table) override;
    void contextMenuAt(int row, const QPoint& globalPos) override;

private:
    void runCommand(int command);

    LogStore& m_store;
    const DateKey m_key;
    const CommandDispatch m_commands;
    RouteSummaryModel* m_model = nullptr;
    QMenu* m_rowMenu = nullptr;
    /** The row the menu was opened on. */
    std::optional<int> m_menuRow;
};
