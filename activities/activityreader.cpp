/*
 * Reads activity files on a worker thread and hands the planned rows to the window's thread in
 * batches. run() lists the files, builds the matcher and passes each path to take(), which adds
 * the file to the matcher's plan and copies the new rows into the current batch. send() posts that
 * batch and starts a fresh one, so the worker no longer touches a batch that is on its way.
 * Batches, failures and the end of the read all go through postToWindow(), with `finished` posted
 * last.
 */
#include "activities/activityreader.h"

#include "data/activityfile.h"
#include "data/activityfolder.h"
#include "data/activitymatcher.h"
#include "data/loggedefforts.h"
#include "data/performancesfile.h"
#include "platform/cerror.h"

#include <QElapsedTimer>

#include <exception>

/** The state of one read on the worker thread: the matcher, and the batch being gathered. */
class ActivityReader::Read final {
public:
    Read(ActivityReader& reader, ActivityMatcher& matcher, std::size_t filesFound)
        : m_reader(reader), m_matcher(matcher), m_filesFound(filesFound)
    {
        startBatch();
        m_sinceSent.start();
    }

    /** Reads and plans the file at `path`; its rows go out with the next batch. */
    void take(const QString& path)
    {
        const ActivityFileResult file = ActivityFile::read(path);
        const ActivityPlan& plan = m_matcher.plan();
        // The plan grows in add(), so its size has to be taken first: with 5 activities before and
        // 7 after, rows go out for entries 5 and 6.
        const std::size_t before = plan.activities.size();
        m_matcher.add(file);
        if (!file.isRead()) {
            PlannedActivity unread;
            unread.activity.path = file.path;
            unread.match = ActivityMatch{.kind = ActivityMatch::Kind::Skip, .skipReason = file.problem};
            m_batch->rows.push_back(ActivityBatch::Row{.planned = unread, .isActivity = false});
        }
        for (std::size_t i = before; i < plan.activities.size(); ++i)
            m_batch->rows.push_back(ActivityBatch::Row{.planned = plan.activities[i], .isActivity = true});
        ++m_filesRead;
        if (m_filesRead == 1 || m_sinceSent.elapsed() >= kGatherMs)
            send(false);
    }

    void send(bool last)
    {
        const std::vector<ProposedRoute>& proposed = m_matcher.plan().newRoutes;
        m_batch->firstNewRoute = m_routesSent;
        // Only the routes not sent yet: with 2 sent and 5 proposed, the batch carries entries 2 to
        // 4 and `firstNewRoute` is 2.
        m_batch->newRoutes.assign(proposed.begin() + static_cast<std::ptrdiff_t>(m_routesSent), proposed.end());
        m_routesSent = proposed.size();
        m_batch->filesRead = m_filesRead;
        m_batch->filesFound = m_filesFound;
        m_batch->last = last;
        // The call holds the reader and the batch, not this object, which is local to run() and
        // may be gone when the call runs.
        m_reader.postToWindow([reader = &m_reader, batch = ActivityBatchPtr(std::move(m_batch))] { emit reader->batchReady(batch); });
        startBatch();
        m_sinceSent.restart();
    }

private:
    void startBatch() { m_batch = std::make_shared<ActivityBatch>(); }

    ActivityReader& m_reader;
    ActivityMatcher& m_matcher;
    const std::size_t m_filesFound;
    std::size_t m_filesRead = 0;
    std::size_t m_routesSent = 0;
    std::shared_ptr<ActivityBatch> m_batch;
    QElapsedTimer m_sinceSent;
};

ActivityReader::ActivityReader(Source source) : m_source(std::move(source))
{
}

ActivityReader::~ActivityReader()
{
    // The worker uses this object's members, so it has to end before they are destroyed.
    requestStop();
    if (m_thread.joinable())
        m_thread.join();
}

void ActivityReader::start()
{
    m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
}

void ActivityReader::requestStop()
{
    m_thread.request_stop();
}

void ActivityReader::run(std::stop_token stop)
{
    bool stopped = false;
    try {
        const QStringList files = ActivityFolder::files(m_source.paths);
        if (!m_source.log)
            throw CError(QStringLiteral("No performances file is open"));
        ActivityMatcher matcher(m_source.routes, LoggedEfforts::of(*m_source.log), m_source.unit, m_source.tolerance);
        Read read(*this, matcher, static_cast<std::size_t>(files.size()));
        for (const QString& path : files) {
            if (stop.stop_requested()) {
                stopped = true;
                break;
            }
            read.take(path);
        }
        // With no files an empty last batch still goes out; after a stop the rows gathered so far
        // are dropped.
        if (!stopped)
            read.send(true);
    } catch (const CError& error) {
        postToWindow([this, text = error.text()] { emit failed(text); });
    } catch (const std::exception& error) {
        postToWindow([this, text = QString::fromLocal8Bit(error.what())] { emit failed(text); });
    }
    // Outside the try block, so that it also follows a failure, with `stopped` still false.
    postToWindow([this, stopped] { emit finished(stopped); });
}
