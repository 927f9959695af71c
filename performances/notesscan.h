#pragma once

#include "performances/filtertext.h"
#include "platform/handover.h"

#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

class PerformancesFile;

/**
 * Reads the notes of every record of a log on a few worker threads and tells, part by part,
 * which contain a filter text. It never touches the model or a widget: each part is handed over
 * to the thread that made the scan and goes to `deliver` there; parts come in no set order,
 * `partCount` of them in all. Destroying the scan stops it within a block of records, waits for
 * its threads and drops the parts not yet delivered; `deliver` may destroy the scan.
 */
class NotesScan final {
public:
    /** Records of one part: a million records come in 16 parts, so results show as they come. */
    static constexpr std::uint32_t kPartRecords = 65536;

    struct Part {
        std::uint32_t first = 0;
        /** One per record from `first` on: 1 when its notes hold the text, else 0. */
        std::vector<quint8> matches;
        /** The log could not be read (it was closed or replaced): no further part comes. */
        bool failed = false;
    };
    using Deliver = std::function<void(std::shared_ptr<const Part> part)>;

    NotesScan(std::shared_ptr<const PerformancesFile> file, FilterText text, std::uint32_t end, Deliver deliver);
    ~NotesScan();

    /** The parts a scan of `records` records delivers. */
    static std::uint32_t partCount(std::uint32_t records) { return (records + kPartRecords - 1) / kPartRecords; }
    NotesScan(const NotesScan&) = delete;
    NotesScan& operator=(const NotesScan&) = delete;

private:
    void run(std::stop_token stop);
    /** False when the scan stopped or failed. */
    bool scanPart(std::uint32_t part, std::stop_token stop);
    void handOver(std::shared_ptr<const Part> part);

    std::shared_ptr<const PerformancesFile> m_file;
    const FilterText m_text;
    const std::uint32_t m_end;
    Deliver m_deliver;
    std::atomic<std::uint32_t> m_nextPart{0};
    std::atomic<bool> m_failed{false};
    Handover m_handover;
    std::vector<std::jthread> m_threads;
};
