// libFuzzer target over the CSV import's reader: the input is a file to import into a log with
// the routes "Hill loop" and "Park run", read once for a log in kilometres and once in miles.
// A refusal names a line, stores nothing and quotes little; every line read is one the log can
// store as it stands: notes and new route names fit their fields as UTF-8, and no replacement
// character appears that the input did not have.

#include "data/logcsv.h"
#include "data/routetable.h"
#include "platform/text.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const RouteTable& routes()
{
    static RouteTable table;
    static const bool filled = [] {
        quint16 number = 0;
        for (const char* name : {"Hill loop", "Park run"}) {
            RouteRecord record;
            record.setNameText(QString::fromLatin1(name));
            record.distance = 5.0f;
            table.add(Route::fromRecord(record, number++));
        }
        return true;
    }();
    static_cast<void>(filled);
    return table;
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void checkRow(const LogCsv::ImportRow& row, bool inputHasReplacement)
{
    check(row.line >= 2);
    check(!row.routeName.isEmpty() && !row.routeName.contains(QChar(u'\0')));
    const char* notes = row.performance.notes.data();
    const void* zero = std::memchr(notes, 0, row.performance.notes.size());
    const auto length = zero ? static_cast<const char*>(zero) - notes : static_cast<qsizetype>(row.performance.notes.size());
    check(Text::isUtf8(notes, length));
    if (!inputHasReplacement)
        check(!row.performance.notesText().contains(QChar::ReplacementCharacter) && !row.routeName.contains(QChar::ReplacementCharacter));
    if (!routes().findByName(row.routeName))
        check(Route::storedName(row.routeName).has_value()); // a route to be created fits its name
    if (row.distance)
        check(*row.distance > 0.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool inputHasReplacement = bytes.contains("\xEF\xBF\xBD");
    for (const DistanceUnit unit : {DistanceUnit::Kilometres, DistanceUnit::Miles}) {
        const LogCsv::ParsedImport parsed = LogCsv::parse(bytes, routes(), unit);
        if (parsed.error) {
            check(parsed.error->line >= 1 && parsed.rows.empty());
            check(parsed.error->text().size() < 300);
            continue;
        }
        for (const LogCsv::ImportRow& row : parsed.rows)
            checkRow(row, inputHasReplacement);
    }
    return 0;
}
