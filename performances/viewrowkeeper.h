#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QTableView;

/**
 * Keeps what the user looks at in a list whose rows are laid out anew (a model reset, or another
 * model under the view): the current row, the selected rows and the row at the top, by record.
 */
class ViewRowKeeper final {
public:
    using RecordOf = std::function<std::uint32_t(int row)>;

    /** `recordOf` tells the record of a row of the model the view shows. */
    ViewRowKeeper(QTableView* view, RecordOf recordOf);

    /** Before the rows change: notes the records. */
    void note();
    /** After: the rows of those records are current, selected and at the top again, where shown. */
    void restore();

private:
    struct State {
        std::optional<std::uint32_t> current;
        std::vector<std::uint32_t> selected;
        std::optional<std::uint32_t> top;
    };

    QTableView* m_view;
    RecordOf m_recordOf;
    std::optional<State> m_state;
};
