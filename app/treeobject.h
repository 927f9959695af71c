#pragma once

#include "data/datekey.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

/**
 * A node of the date tree: all years, a year or a month, with the performances window opened
 * for it. A node owns its children; destroying a node closes its window.
 */
class TreeObject final {
public:
    TreeObject(const DateKey& key, TreeObject* parent);
    ~TreeObject();
    TreeObject(const TreeObject&) = delete;
    TreeObject& operator=(const TreeObject&) = delete;

    const DateKey& key() const { return m_key; }
    /** "All years", "1997" or "March". */
    QString label() const;

    TreeObject* parent() const { return m_parent; }
    int row() const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    TreeObject* child(int row) const;
    /** Where a child with `key` goes among the children, which stay in ascending date order. */
    int insertionRow(const DateKey& key) const;
    /** The child with the year and month of `key`, or none. */
    TreeObject* findChild(const DateKey& key) const;
    TreeObject* insertChild(int row, const DateKey& key);

    /** The performances window of this node; null once it has been destroyed. */
    QWidget* performancesWindow() const { return m_performancesWindow; }
    void setPerformancesWindow(QWidget* window) { m_performancesWindow = window; }
    /** Whether the window is still open: a closed window may linger a moment before it is destroyed. */
    bool hasOpenWindow() const;

private:
    DateKey m_key;
    TreeObject* m_parent;
    std::vector<std::unique_ptr<TreeObject>> m_children;
    QPointer<QWidget> m_performancesWindow;
};
