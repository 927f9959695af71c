#pragma once

#include "data/datesummarytable.h"
#include "shell/commanddispatch.h"
#include "summaries/summaryframe.h"

class DateSummaryModel;
class LogStore;
class QMenu;
class WindowOpener;

/**
 * How often and how far the user trained in each year, month or week of one node of the date
 * tree, as the log stood when the table was made (changes made while it was built included).
 * Enter opens the performances of a row's year or month; "~Graph" draws the rows' distances.
 */
class DateSummary final : public SummaryFrame {
    Q_OBJECT

public:
    static constexpr char kPlacementKey[] = "DateSummary";

    /** Shows the window at once; its rows follow when the table of `node` is built. */
    DateSummary(LogStore& store, WindowOpener& opener, const DateKey& node, QWidget* parent = nullptr);
    ~DateSummary() override;

    DateKey dateKey() const { return m_key; }
    DateSummaryModel* model() const { return m_model; }
    QMenu* menu() const { return m_menu; }

protected:
    void takeTable(const SummaryWorker::Table& table) override;
    void contextMenuAt(int row, const QPoint& globalPos) override;

private:
    void runCommand(int command);
    /** Opens the graph of the rows as this window shows them, however the log has changed since. */
    void graphRows();
    void openRow(int row);

    WindowOpener& m_opener;
    const DateKey m_key;
    const CommandDispatch m_commands;
    DateSummaryModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
};
