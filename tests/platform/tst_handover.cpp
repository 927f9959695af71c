// Calls handed from worker threads to the thread of a Handover: where and in which order they
// run, with what the workers wrote, and what is dropped when the object goes.

#include "platform/handover.h"

#include <QtTest>

#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace {

/** Runs the queued calls of this thread, as its event loop would on its next turn. */
void runQueuedCalls()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace

class TestHandover final : public QObject {
    Q_OBJECT

private slots:
    void callsRunOnTheOwnThreadInTheOrderPosted_data();
    void callsRunOnTheOwnThreadInTheOrderPosted();
    void aCallPostedOnTheOwnThreadWaitsForTheEventLoop();
    void aCallThatDestroysTheHandoverDropsTheCallsAfterIt();
    void destroyingDropsTheCallsNotYetRun();
};

void TestHandover::callsRunOnTheOwnThreadInTheOrderPosted_data()
{
    QTest::addColumn<int>("workers");
    QTest::addColumn<int>("callsEach");

    QTest::newRow("one worker, one call") << 1 << 1;
    QTest::newRow("one worker, many calls") << 1 << 2000;
    QTest::newRow("four workers at once") << 4 << 500;
}

void TestHandover::callsRunOnTheOwnThreadInTheOrderPosted()
{
    QFETCH(int, workers);
    QFETCH(int, callsEach);

    Handover handover;
    // What each call brings: the worker's number and a block it filled before posting.
    std::vector<std::vector<int>> seen(static_cast<std::size_t>(workers));
    int callsOffThread = 0;
    {
        std::vector<std::jthread> threads;
        for (int w = 0; w < workers; ++w) {
            threads.emplace_back([&handover, &seen, &callsOffThread, w, callsEach] {
                for (int i = 0; i < callsEach; ++i) {
                    auto block = std::make_shared<std::vector<int>>(64, i);
                    handover.post([&seen, &callsOffThread, &handover, w, block] {
                        if (QThread::currentThread() != handover.thread())
                            ++callsOffThread;
                        seen[static_cast<std::size_t>(w)].push_back(block->back());
                    });
                }
            });
        }
    }
    for (const std::vector<int>& calls : seen)
        QVERIFY(calls.empty());
    runQueuedCalls();
    QCOMPARE(callsOffThread, 0);
    std::vector<int> expected(static_cast<std::size_t>(callsEach));
    std::iota(expected.begin(), expected.end(), 0);
    for (const std::vector<int>& calls : seen)
        QCOMPARE(calls, expected);
}

void TestHandover::aCallPostedOnTheOwnThreadWaitsForTheEventLoop()
{
    Handover handover;
    std::vector<int> ran;
    handover.post([&ran] { ran.push_back(1); });
    handover.post([&ran] { ran.push_back(2); });
    QVERIFY(ran.empty());
    runQueuedCalls();
    QCOMPARE(ran, (std::vector<int>{1, 2}));
    // Taken once: a later turn runs nothing again.
    runQueuedCalls();
    QCOMPARE(ran, (std::vector<int>{1, 2}));
}

void TestHandover::aCallThatDestroysTheHandoverDropsTheCallsAfterIt()
{
    auto* handover = new Handover;
    std::vector<int> ran;
    handover->post([&ran, handover] {
        ran.push_back(1);
        delete handover;
    });
    handover->post([&ran] { ran.push_back(2); });
    runQueuedCalls();
    QCOMPARE(ran, (std::vector<int>{1}));
}

void TestHandover::destroyingDropsTheCallsNotYetRun()
{
    std::vector<int> ran;
    {
        Handover handover;
        std::jthread worker([&handover, &ran] { handover.post([&ran] { ran.push_back(1); }); });
    }
    runQueuedCalls();
    QVERIFY(ran.empty());
}

QTEST_GUILESS_MAIN(TestHandover)
#include "tst_handover.moc"
