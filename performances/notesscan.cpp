#include "performances/notesscan.h"

#include "data/performancesfile.h"
#include "platform/cerror.h"

#include <algorithm>

NotesScan::NotesScan(std::shared_ptr<const PerformancesFile> file, FilterText text, std::uint32_t end, Deliver deliver)
    : m_file(std::move(file)), m_text(std::move(text)), m_end(end), m_deliver(std::move(deliver))
{
    m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
}

NotesScan::~NotesScan()
{
    m_thread.request_stop();
    if (m_thread.joinable())
        m_thread.join();
}

void NotesScan::run(std::stop_token stop)
{
    for (std::uint32_t first = 0; first < m_end;) {
        auto part = std::make_shared<Part>();
        part->first = first;
        const std::uint32_t end = std::min(m_end, first + std::min(kPartRecords, m_end - first));
        part->matches.assign(end - first, 0);
        bool stopped = false;
        try {
            m_file->forEachLive(first, end, [&](std::uint32_t index, const Performance& performance) {
                // A new text or a closing window stops the scan within a block of records.
                if ((index & 1023u) == 0 && stop.stop_requested()) {
                    stopped = true;
                    return false;
                }
                part->matches[index - first] = m_text.matchesNotes(performance) ? 1 : 0;
                return true;
            });
        } catch (const CError&) {
            // The log was closed or replaced under the scan: nothing more can be told.
            auto last = std::make_shared<Part>();
            last->first = first;
            last->last = true;
            m_deliver(last);
            return;
        }
        if (stopped)
            return;
        first = end;
        part->last = first >= m_end;
        m_deliver(part);
    }
    if (m_end == 0) {
        auto last = std::make_shared<Part>();
        last->last = true;
        m_deliver(last);
    }
}
