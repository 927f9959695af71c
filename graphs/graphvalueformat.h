#pragma once

#include <QString>

/** How a graph writes its values: a plain number, or a count of seconds as "h:mm:ss". */
enum class GraphValueFormat { Number, ElapsedTime };

namespace GraphValues {

/** 72 as "72", 70.5 as "70.5"; 3723 seconds as "1:02:03" (rounded to the second). */
QString text(GraphValueFormat format, double value);

} // namespace GraphValues
