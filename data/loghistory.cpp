#include "data/loghistory.h"

void LogHistory::record(LogChange change)
{
    m_changes.resize(m_done);
    m_changes.push_back(std::move(change));
    m_done = m_changes.size();
}

void LogHistory::clear()
{
    m_changes.clear();
    m_done = 0;
}
