/*
 * Presents a tree of owned nodes as a one-column Qt model and keeps it in step with a year and
 * month index. build() and clear() replace the whole tree inside a model reset, while
 * ensureNodes() adds single rows and announces them to the views. Each model index carries a raw
 * pointer to its node, so nodes may be removed only inside such a reset. The root is itself a
 * visible row, the single child of the invalid index.
 */
#include "app/datetreemodel.h"

namespace {

// Visits the parent first, then its children in row order, each with its whole subtree.
void visitNodes(TreeObject& node, const std::function<void(TreeObject&)>& visit)
{
    visit(node);
    for (int row = 0; row < node.childCount(); ++row)
        visitNodes(*node.child(row), visit);
}

} // namespace

DateTreeModel::DateTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

DateTreeModel::~DateTreeModel() = default;

void DateTreeModel::build(const YearMonthIndex& index)
{
    beginResetModel();
    m_index = index;
    m_root = std::make_unique<TreeObject>(DateKeys::kAllYears, nullptr);
    // Nodes are appended in the order the index gives them; insertNode() instead looks up the row
    // for its key.
    for (const quint16 year : m_index.years()) {
        TreeObject* yearNode = m_root->insertChild(m_root->childCount(), DateKeys::yearKey(year));
        for (const quint8 month : m_index.months(year))
            yearNode->insertChild(yearNode->childCount(), DateKeys::monthKey(year, month));
    }
    endResetModel();
}

void DateTreeModel::clear()
{
    beginResetModel();
    m_root.reset();
    m_index = YearMonthIndex();
    endResetModel();
}

void DateTreeModel::ensureNodes(const Date& date)
{
    if (!m_root)
        return;
    // The index tells what was missing. For a new month in a year already listed, the year node is
    // found and only the month goes in; for a known month nothing is inserted.
    const YearMonthIndex::Addition addition = m_index.add(date);
    TreeObject* yearNode = addition.newYear ? insertNode(*m_root, DateKeys::yearKey(date.year))
                                            : m_root->findChild(DateKeys::yearKey(date.year));
    if (addition.newMonth && yearNode)
        insertNode(*yearNode, DateKeys::monthKey(date.year, date.month));
}

TreeObject* DateTreeModel::insertNode(TreeObject& parent, const DateKey& key)
{
    // Qt must be told the row before the tree changes, so the place is worked out first and the
    // same row is used for the insertion.
    const int row = parent.insertionRow(key);
    beginInsertRows(indexOf(&parent), row, row);
    TreeObject* inserted = parent.insertChild(row, key);
    endInsertRows();
    return inserted;
}

TreeObject* DateTreeModel::node(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    return static_cast<TreeObject*>(index.internalPointer());
}

QModelIndex DateTreeModel::indexOf(const TreeObject* node) const
{
    if (!node)
        return {};
    return createIndex(node->row(), 0, const_cast<TreeObject*>(node));
}

TreeObject* DateTreeModel::findNode(const DateKey& key) const
{
    // Zero widens the key: year 0 gives the root, 2024 with month 0 gives the node of 2024. A
    // month that is missing gives null, not its year.
    if (!m_root || key.year == 0)
        return m_root.get();
    TreeObject* yearNode = m_root->findChild(DateKeys::yearKey(key.year));
    if (!yearNode || key.month == 0)
        return yearNode;
    return yearNode->findChild(DateKeys::monthKey(key.year, key.month));
}

void DateTreeModel::forEachNodeWithWindow(const std::function<void(TreeObject&)>& visit) const
{
    if (!m_root)
        return;
    visitNodes(*m_root, [&visit](TreeObject& node) {
        if (node.hasOpenWindow())
            visit(node);
    });
}

QModelIndex DateTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    // Row 0 is the one row at the top level, and it exists only while there is a tree.
    if (!parent.isValid())
        return row == 0 && m_root ? createIndex(0, 0, m_root.get()) : QModelIndex();
    TreeObject* child = node(parent)->child(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex DateTreeModel::parent(const QModelIndex& child) const
{
    const TreeObject* childNode = node(child);
    // The root has no parent node, so indexOf() returns the invalid index and Qt takes the root as
    // top level.
    return childNode ? indexOf(childNode->parent()) : QModelIndex();
}

int DateTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return m_root ? 1 : 0;
    return node(parent)->childCount();
}

int DateTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant DateTreeModel::data(const QModelIndex& index, int role) const
{
    const TreeObject* item = node(index);
    if (!item || role != Qt::DisplayRole)
        return {};
    return item->label();
}

QVariant DateTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return QStringLiteral("Year or month");
}

Qt::ItemFlags DateTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
