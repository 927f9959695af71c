#pragma once

#include <QObject>

#include <functional>
#include <mutex>
#include <vector>

/**
 * Calls that worker threads hand to the thread this object lives on, run there in the order they
 * were posted. A call and what it captured go into a queue under a mutex; the thread is woken by a
 * queued call that carries nothing, and takes the whole queue under the same mutex. That mutex,
 * not the lock inside Qt's event queue, orders a worker's writes before the reads of the calls, so
 * what crosses is checked by the thread checker as well (Qt's own locks are invisible to it when
 * Qt is not built for it). Destroying the object drops the calls not yet run; the threads that
 * post must have ended by then.
 */
class Handover final : public QObject {
    Q_OBJECT

public:
    explicit Handover(QObject* parent = nullptr);

    /** Queues `call` to run on this object's thread; callable from any thread. */
    void post(std::function<void()> call);

private slots:
    void runPosted();

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_calls;
};
