#pragma once

#include <QObject>

#include <optional>

class HelpViewer;
class QMenu;
class QWidget;

/**
 * F1 anywhere in the program: the panel of the highlighted menu item while a menu is open,
 * otherwise of the focused control, found on it or the nearest of its parents that has one (a
 * window's own panel is its extended help).
 */
class HelpKeyFilter final : public QObject {
    Q_OBJECT

public:
    HelpKeyFilter(HelpViewer& viewer, QObject* parent);

    /** The help panel of `widget` or of its nearest parent that has one. */
    static std::optional<int> panelOf(const QWidget* widget);
    /** The help panel of the item highlighted in `menu`. */
    static std::optional<int> panelOfHighlightedItem(const QMenu* menu);

    /** Shows the help for what has the focus now. */
    void showHelpForFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpViewer& m_viewer;
};
