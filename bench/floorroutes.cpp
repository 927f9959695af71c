/*
 * Decodes a mapped routes file into rows of numbers and text lengths, leaving out deleted records.
 * name and description rebuild their views from a row's number and the mapping, so both end with
 * the next read.
 */
#include "floorroutes.h"

#include "data/littleendian.h"
#include "data/routerecord.h"

#include <cstring>

namespace LE = LittleEndian;
using namespace RouteLayout;

namespace {

quint8 fieldLength(const char* field, std::size_t width)
{
    // A text that fills its field has no zero byte and takes the whole width.
    const void* end = std::memchr(field, 0, width);
    return static_cast<quint8>(end ? static_cast<const char*>(end) - field : static_cast<std::ptrdiff_t>(width));
}

} // namespace

void FloorRoutes::read(const QString& path)
{
    m_file.read(path);
    const std::size_t records = m_file.size() / kSize;
    m_rows.clear();
    m_rows.reserve(records);
    for (std::size_t i = 0; i < records; ++i) {
        const char* record = m_file.data() + i * kSize;
        if (LE::u8(record + kStatus) == kDeleted)
            continue;
        // A route's number is its position in the file, deleted ones counted: with records 0 and 2
        // live, the rows are numbered 0 and 2.
        m_rows.push_back(Row{.number = static_cast<quint16>(i),
                                    .distance = LE::f32(record + kDistance),
                                    .rating = record[kRating],
                                    .paceUnits = LE::u8(record + kPaceUnits),
                                    .nameLength = fieldLength(record + kName, kNameSize),
                                    .descriptionLength = fieldLength(record + kDescription, kDescriptionSize)});
    }
}

std::string_view FloorRoutes::name(const Row& row) const
{
    return {m_file.data() + std::size_t{row.number} * kSize + kName, row.nameLength};
}

std::string_view FloorRoutes::description(const Row& row) const
{
    return {m_file.data() + std::size_t{row.number} * kSize + kDescription, row.descriptionLength};
}
