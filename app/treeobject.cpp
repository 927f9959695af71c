/*
 * Keeps a date tree sorted: lookup and insertion share one binary search over a node's children.
 * To add a node, take the row from insertionRow and pass it to insertChild, which does not check
 * the order.
 */
#include "app/treeobject.h"

#include "platform/text.h"

#include <algorithm>

namespace {

/** Siblings sort by year, then month: the root first, years and months ascending. */
bool isBefore(const DateKey& a, const DateKey& b)
{
    return a.year != b.year ? a.year < b.year : a.month < b.month;
}

} // namespace

TreeObject::TreeObject(const DateKey& key, TreeObject* parent) : m_key(key), m_parent(parent) {}

TreeObject::~TreeObject()
{
    // The pointer clears itself when the window is destroyed first, so only a window that still
    // exists is closed.
    if (m_performancesWindow)
        m_performancesWindow->close();
}

QString TreeObject::label() const
{
    if (!m_parent)
        return DateKeys::dateKeyLabel(DateKeys::kAllYears);
    // Month 0 marks a year node: 1997 with month 0 reads "1997".
    if (m_key.month == 0)
        return QString::number(m_key.year);
    const QString name = Text::monthName(m_key.month);
    // A damaged record may hold a month past December; show its number rather than nothing.
    return name.isEmpty() ? QString::number(m_key.month) : name;
}

int TreeObject::row() const
{
    if (!m_parent)
        return 0;
    const auto& siblings = m_parent->m_children;
    // The row is searched for by address, not stored, since an insertion shifts the siblings after
    // it.
    const auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& sibling) { return sibling.get() == this; });
    return static_cast<int>(found - siblings.begin());
}

TreeObject* TreeObject::child(int row) const
{
    if (row < 0 || row >= childCount())
        return nullptr;
    return m_children[static_cast<std::size_t>(row)].get();
}

int TreeObject::insertionRow(const DateKey& key) const
{
    const auto place = std::lower_bound(m_children.begin(), m_children.end(), key,
                                        [](const auto& child, const DateKey& k) { return isBefore(child->key(), k); });
    return static_cast<int>(place - m_children.begin());
}

TreeObject* TreeObject::findChild(const DateKey& key) const
{
    // This is the first child not before the key, or null past the end. With March and May
    // present, April yields May, which the comparison rejects.
    TreeObject* candidate = child(insertionRow(key));
    if (candidate && candidate->key().year == key.year && candidate->key().month == key.month)
        return candidate;
    return nullptr;
}

TreeObject* TreeObject::insertChild(int row, const DateKey& key)
{
    auto node = std::make_unique<TreeObject>(key, this);
    TreeObject* inserted = node.get();
    // The row must lie between 0 and childCount(); one that breaks the order would make later
    // binary searches miss children.
    m_children.insert(m_children.begin() + row, std::move(node));
    return inserted;
}

bool TreeObject::hasOpenWindow() const
{
    if (!m_performancesWindow)
        return false;
    // A window not shown yet counts as open; one that has been closed (hidden) does not.
    const bool closed = m_performancesWindow->isHidden() && m_performancesWindow->testAttribute(Qt::WA_WState_ExplicitShowHide);
    // A window never shown is hidden too, but lacks the attribute, which an explicit show or hide
    // sets.
    return !closed;
}
