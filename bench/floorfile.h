#pragma once

#include <QString>

#include <cstddef>

/**
 * A whole file's bytes as the floor reads them: mapped with one call, every page of it at once.
 * This is the fastest whole-file read there is for a log in the page cache: one pread of 118 MB
 * into a buffer of its own copies the file through memory once and then decodes it from memory
 * a second time, which is slower than the program's own reads of a block at a time.
 */
class FloorFile final {
public:
    FloorFile() = default;
    ~FloorFile();
    FloorFile(const FloorFile&) = delete;
    FloorFile& operator=(const FloorFile&) = delete;

    /** Maps the file at `path` whole, in place of the file mapped before; raises std::runtime_error naming it when it cannot. */
    void read(const QString& path);

    const char* data() const { return m_bytes; }
    std::size_t size() const { return m_size; }

private:
    void unmap();

    const char* m_bytes = nullptr;
    std::size_t m_size = 0;
};
