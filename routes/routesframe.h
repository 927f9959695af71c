#pragma once

#include "data/route.h"
#include "platform/widgets/rowlistview.h"
#include "shell/commanddispatch.h"

#include <QMainWindow>

#include <optional>
#include <vector>

class LogStore;
class QMenu;
class RoutesModel;
class WindowOpener;

/**
 * Every route of the route table, one row each, sorted by name. The list is filled from the
 * store when the window opens and then follows every route added, changed or deleted anywhere
 * in the program. It closes when the routes are read again for another directory.
 */
class RoutesFrame final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr char kPlacementKey[] = "RoutesFrame";

    RoutesFrame(LogStore& store, WindowOpener& opener, QWidget* parent = nullptr);
    ~RoutesFrame() override;

    RowListView* view() const { return m_view; }
    RoutesModel* model() const { return m_model; }
    /** The menu of a row (menu 260). */
    QMenu* rowMenu() const { return m_rowMenu; }
    /** Whether the window has been closed and waits to be destroyed. */
    bool isClosed() const { return m_closed; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildView();
    void buildStatusLine();
    void follow();
    void fill();

    void takeAddedRoute(const Route& route);
    /** Lists the routes announced since the last batch done. */
    void listAddedRoutes();
    void takeChangedRoute(const Route& route);
    void takeRemovedRoute(quint16 number);

    /** The menu of `row` at `globalPos`; no row (-1) has none. */
    void showMenuFor(int row, const QPoint& globalPos);
    void runCommand(int command);
    void openRouteForm(quint16 number);
    void deleteRoute(quint16 number);

    LogStore& m_store;
    WindowOpener& m_opener;
    const CommandDispatch m_commands;
    RoutesModel* m_model = nullptr;
    RowListView* m_view = nullptr;
    QMenu* m_rowMenu = nullptr;
    /** The route of the row the menu was opened on; the row may go while the menu is up. */
    std::optional<quint16> m_menuRoute;
    /** Routes announced one by one, listed together when their batch is done. */
    std::vector<Route> m_added;
    bool m_closed = false;
};
