#pragma once

#include "app/treeobject.h"
#include "data/yearmonthindex.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>

/**
 * The date tree of the open log: "All years" at the top, its years below it and each year's
 * months below that, all ascending. The tree grows when a performance is saved for a new month
 * and shrinks only when it is built again.
 */
class DateTreeModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit DateTreeModel(QObject* parent = nullptr);
    ~DateTreeModel() override;

    /** Builds the tree anew from the years and months of a log. */
    void build(const YearMonthIndex& index);
    /** Removes every node, closing the performances windows opened from them. */
    void clear();
    /** Adds the year and month nodes of `date` when they are missing, in their sorted places. */
    void ensureNodes(const Date& date);

    TreeObject* root() const { return m_root.get(); }
    TreeObject* node(const QModelIndex& index) const;
    QModelIndex indexOf(const TreeObject* node) const;
    /** The node with the year and month of `key` (the day is ignored), or none. */
    TreeObject* findNode(const DateKey& key) const;
    /** Calls `visit` for every node that has a performances window open. */
    void forEachNodeWithWindow(const std::function<void(TreeObject&)>& visit) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /** The one column's heading, hidden on screen and read out by screen readers. */
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TreeObject* insertNode(TreeObject& parent, const DateKey& key);

    std::unique_ptr<TreeObject> m_root;
    YearMonthIndex m_index;
};
