#include "performances/notesscan.h"

#include "data/performancesfile.h"
#include "platform/cerror.h"

#include <algorithm>

NotesScan::NotesScan(std::shared_ptr<const PerformancesFile> file, FilterText text, std::uint32_t end, Deliver deliver)
    : m_file(std::move(file)), m_text(std::move(text)), m_end(end), m_deliver(std::move(deliver))
{
    // A few threads: the reads share the file's lock, the matching does not.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    const std::uint32_t parts = partCount(m_end);
    for (unsigned t = 0; t < std::min<std::uint32_t>(threads, parts); ++t)
        m_threads.emplace_back([this](std::stop_token stop) { run(stop); });
}

NotesScan::~NotesScan()
{
    for (std::jthread& thread : m_threads)
        thread.request_stop();
    for (std::jthread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void NotesScan::run(std::stop_token stop)
{
    const std::uint32_t parts = partCount(m_end);
    for (std::uint32_t part = m_nextPart++; part < parts; part = m_nextPart++) {
        if (!scanPart(part, stop))
            return;
    }
}

bool NotesScan::scanPart(std::uint32_t partNumber, std::stop_token stop)
{
    auto part = std::make_shared<Part>();
    part->first = partNumber * kPartRecords;
    const std::uint32_t end = std::min(m_end, part->first + kPartRecords);
    part->matches.assign(end - part->first, 0);
    bool stopped = false;
    try {
        m_file->forEachLive(part->first, end, [&](std::uint32_t index, const Performance& performance) {
            // A new text or a closing window stops the scan within a block of records.
            if ((index & 1023u) == 0 && stop.stop_requested()) {
                stopped = true;
                return false;
            }
            part->matches[index - part->first] = m_text.matchesNotes(performance) ? 1 : 0;
            return true;
        });
    } catch (const CError&) {
        // The log was closed or replaced under the scan: nothing more can be told.
        if (!m_failed.exchange(true)) {
            auto failed = std::make_shared<Part>();
            failed->first = part->first;
            failed->failed = true;
            handOver(std::move(failed));
        }
        return false;
    }
    if (stopped || m_failed)
        return false;
    handOver(std::move(part));
    return true;
}

void NotesScan::handOver(std::shared_ptr<const Part> part)
{
    // The call keeps its own `deliver`: delivering the last part may destroy the scan.
    m_handover.post([deliver = m_deliver, part = std::move(part)] { deliver(part); });
}
