#pragma once

#include "floorfile.h"

#include <QString>

#include <string_view>
#include <vector>

/**
 * The floor of routes.dat, the same idea as FloorLog's for a log: the whole file in one read,
 * every live route decoded into a compact row, its texts left where they are in the bytes.
 */
class FloorRoutes final {
public:
    struct Row {
        quint16 number = 0;
        float distance = 0.0f;
        char rating = 0;
        quint8 paceUnits = 0;
        quint8 nameLength = 0;
        quint8 descriptionLength = 0;
    };

    /**
     * Reads the routes file at `path` afresh, in place of the one read before; the rows keep their memory.
     * Raises std::runtime_error when it cannot be read whole.
     */
    void read(const QString& path);

    const std::vector<Row>& rows() const { return m_rows; }
    std::string_view name(const Row& row) const;
    std::string_view description(const Row& row) const;

private:
    FloorFile m_file;
    std::vector<Row> m_rows;
};
