#include "app/performancesfilefilter.h"

#include "platform/filetype.h"

#include <QFileSystemModel>

PerformancesFileFilter::PerformancesFileFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void PerformancesFileFilter::setOnlyLogs(bool onlyLogs)
{
    if (onlyLogs == m_onlyLogs)
        return;
    m_onlyLogs = onlyLogs;
    invalidateFilter();
}

bool PerformancesFileFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!m_onlyLogs || !files)
        return true;
    const QModelIndex index = files->index(sourceRow, 0, sourceParent);
    // Folders stay, or nobody could walk to a log; the drives and the root have no file path of their own.
    return files->isDir(index) || isPerformancesFile(files->filePath(index));
}
