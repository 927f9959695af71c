#pragma once

#include "performances/filtertext.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

class PerformancesFile;

/**
 * Reads the notes of every record of a log on a worker thread and tells, part by part, which
 * contain a filter text. It never touches the model or a widget: each part goes to `deliver`
 * (called on the worker thread), which hands it over to the window's thread. Destroying the scan
 * stops it before its next block of records and waits for it.
 */
class NotesScan final {
public:
    /** Records of one part: a million records come in 16 parts, so results show as they come. */
    static constexpr std::uint32_t kPartRecords = 65536;

    struct Part {
        std::uint32_t first = 0;
        /** One per record from `first` on: 1 when its notes hold the text, else 0. */
        std::vector<quint8> matches;
        /** The last part; also sent, empty, when the log could not be read to its end. */
        bool last = false;
    };
    using Deliver = std::function<void(std::shared_ptr<const Part> part)>;

    NotesScan(std::shared_ptr<const PerformancesFile> file, FilterText text, std::uint32_t end, Deliver deliver);
    ~NotesScan();
    NotesScan(const NotesScan&) = delete;
    NotesScan& operator=(const NotesScan&) = delete;

private:
    void run(std::stop_token stop);

    std::shared_ptr<const PerformancesFile> m_file;
    const FilterText m_text;
    const std::uint32_t m_end;
    Deliver m_deliver;
    std::jthread m_thread;
};
