#pragma once

#include <QString>

#include <cstdint>
#include <optional>

/**
 * One point of a graph: what the horizontal axis calls it, its height, and the record it stands
 * for when it stands for one performance (none for a summary row).
 */
struct GraphPoint {
    QString label;
    float value = 0.0F;
    std::optional<std::uint32_t> recordIndex;
};
