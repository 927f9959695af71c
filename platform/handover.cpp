#include "platform/handover.h"

#include <QPointer>

#include <utility>

Handover::Handover(QObject* parent) : QObject(parent) {}

void Handover::post(std::function<void()> call)
{
    bool wake = false;
    {
        std::lock_guard guard(m_mutex);
        // One wake-up stands for every call queued until the queue is taken.
        wake = m_calls.empty();
        m_calls.push_back(std::move(call));
    }
    if (wake)
        QMetaObject::invokeMethod(this, "runPosted", Qt::QueuedConnection);
}

void Handover::runPosted()
{
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard guard(m_mutex);
        calls.swap(m_calls);
    }
    // A call may end the work that owns this object (the last part of a scan closes the scan):
    // the calls after it are dropped with it.
    const QPointer<Handover> alive(this);
    for (const std::function<void()>& call : calls) {
        if (!alive)
            return;
        call();
    }
}
