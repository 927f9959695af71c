#pragma once

#include <QSortFilterProxyModel>

/**
 * Sits between a file dialog and its file system model: while only logs are asked for it lets
 * through folders and the files that carry the type "Performances File", and nothing else.
 */
class PerformancesFileFilter final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit PerformancesFileFilter(QObject* parent = nullptr);

    bool onlyLogs() const { return m_onlyLogs; }
    void setOnlyLogs(bool onlyLogs);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool m_onlyLogs = true;
};
