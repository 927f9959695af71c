#include "data/logcsv.h"

#include "data/csvlineformatter.h"
#include "data/performancesfile.h"
#include "data/routesfile.h"
#include "platform/cerror.h"
#include "platform/text.h"

#include <QDate>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <deque>
#include <utility>

namespace LogCsv {

namespace {

enum Column { kDate, kRoute, kDistance, kDistanceUnit, kTime, kPace, kEffort, kTemperature, kWeight, kHeartRate, kNotes, kColumns };

constexpr int kLongestSeconds = 9 * 3600 + 59 * 60 + 59;
constexpr qint64 kProgressEvery = 1 << 16;

using Field = QByteArrayView;

/** A line of our own export is under 400 bytes; past this a line is no line of a log. */
constexpr qsizetype kLongestLine = 64 * 1024;

/**
 * Reads the records of RFC 4180 text, keeping count of the lines, quoted line breaks included.
 * A line may end in CR LF, LF or a lone CR (old Mac text). Fields are views of the text; only a
 * quoted field with doubled quotes is copied, so a large file is read with almost no allocations.
 */
class Reader final {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes)
    {
        if (m_bytes.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
    }

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype position() const { return m_pos; }
    int line() const { return m_line; }

    /** The next record's fields, valid until the next call; an error text when its quoting is broken. */
    std::optional<QString> next(std::vector<Field>& fields)
    {
        fields.clear();
        m_unescaped.clear();
        m_limit = std::min(m_bytes.size(), m_pos + kLongestLine);
        for (;;) {
            Field field;
            if (peek() == '"') {
                if (auto error = readQuoted(field))
                    return error;
            } else if (auto error = readPlain(field)) {
                return error;
            }
            fields.push_back(field);
            if (peek() == ',') {
                if (++m_pos > m_limit)
                    return tooLong();
                continue;
            }
            endOfLine();
            return std::nullopt;
        }
    }

private:
    char peek() const { return m_pos < m_bytes.size() ? m_bytes.at(m_pos) : '\0'; }
    bool atLineEnd() const { return atEnd() || peek() == '\n' || peek() == '\r'; }
    static QString tooLong() { return QStringLiteral("the line is too long (over %1 KiB)").arg(kLongestLine / 1024); }

    void endOfLine()
    {
        const qsizetype start = m_pos;
        if (peek() == '\r')
            ++m_pos;
        if (peek() == '\n')
            ++m_pos;
        if (m_pos > start)
            ++m_line;
    }

    std::optional<QString> readQuoted(Field& field)
    {
        const qsizetype start = ++m_pos;
        bool doubled = false;
        char previous = '\0';
        for (;;) {
            if (m_pos >= m_limit)
                return atEnd() ? QStringLiteral("a quoted field is not closed") : tooLong();
            const char c = m_bytes.at(m_pos++);
            if (c == '"') {
                if (peek() != '"')
                    break;
                doubled = true;
                ++m_pos;
            } else if (c == '\r' || (c == '\n' && previous != '\r')) {
                ++m_line;
            }
            previous = c;
        }
        field = Field(m_bytes.constData() + start, m_pos - 1 - start);
        if (doubled) {
            m_unescaped.push_back(field.toByteArray().replace("\"\"", "\""));
            field = Field(m_unescaped.back());
        }
        if (peek() != ',' && !atLineEnd())
            return QStringLiteral("text follows a closing quote");
        return std::nullopt;
    }

    std::optional<QString> readPlain(Field& field)
    {
        const qsizetype start = m_pos;
        while (m_pos < m_limit && peek() != ',' && !atLineEnd()) {
            if (peek() == '"')
                return QStringLiteral("a quote inside a field that does not start with one");
            ++m_pos;
        }
        if (peek() != ',' && !atLineEnd())
            return tooLong();
        field = Field(m_bytes.constData() + start, m_pos - start);
        return std::nullopt;
    }

    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    /** Where the record being read would pass the longest line. */
    qsizetype m_limit = 0;
    int m_line = 1;
    std::deque<QByteArray> m_unescaped;
};

/** Which field of a line each column is in; -1 for a column the file does not have. */
using ColumnMap = std::array<int, kColumns>;

std::optional<QString> mapColumns(const std::vector<Field>& header, ColumnMap& map)
{
    map.fill(-1);
    const QStringList names = columnNames();
    for (int field = 0; field < static_cast<int>(header.size()); ++field) {
        const int column = static_cast<int>(names.indexOf(Text::trim(QString::fromUtf8(header[field])).toLower()));
        if (column < 0)
            continue; // a column of another program: ignored
        if (map[column] >= 0)
            return QStringLiteral("the column \"%1\" is named twice").arg(names.at(column));
        map[column] = field;
    }
    for (const Column required : {kDate, kRoute}) {
        if (map[required] < 0)
            return QStringLiteral("the header has no column \"%1\"").arg(names.at(required));
    }
    return std::nullopt;
}

Field field(const std::vector<Field>& fields, const ColumnMap& map, Column column)
{
    const int at = map[column];
    return at >= 0 && at < static_cast<int>(fields.size()) ? fields[at].trimmed() : Field();
}

/** A text field as the log keeps it: UTF-8 as it is, anything else as an older 8-bit program wrote it. */
QString decoded(Field bytes)
{
    return Text::isUtf8(bytes.data(), bytes.size()) ? QString::fromUtf8(bytes) : Text::fromWindows1252(bytes.data(), bytes.size());
}

/** A text as a message quotes it: on one line, control characters made visible, cut to a readable length. */
QString shown(QString text)
{
    constexpr qsizetype kLongestShown = 60;
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    if (text.size() <= kLongestShown)
        return text;
    const qsizetype cut = text.at(kLongestShown - 1).isHighSurrogate() ? kLongestShown - 1 : kLongestShown;
    return text.left(cut) + QStringLiteral("...");
}

QString shown(Field text)
{
    return shown(decoded(text));
}

/** The digits of `text` from `first`, `count` of them, as a number; -1 when one is no digit. */
int digits(Field text, qsizetype first, qsizetype count)
{
    int value = 0;
    for (qsizetype i = first; i < first + count; ++i) {
        const char c = text.at(i);
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<QString> readDate(Field text, Date& date)
{
    const bool shaped = text.size() == 10 && text.at(4) == '-' && text.at(7) == '-';
    const QDate parsed = shaped ? QDate(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2)) : QDate();
    if (!parsed.isValid() || parsed.year() < 1)
        return QStringLiteral("\"%1\" is not a date (year-month-day, like 2026-03-12)").arg(shown(text));
    date = Date{static_cast<quint8>(parsed.day()), static_cast<quint8>(parsed.month()), static_cast<quint16>(parsed.year())};
    return std::nullopt;
}

std::optional<QString> readTime(Field text, ElapsedTime& time)
{
    if (text.isEmpty()) {
        time = ElapsedTime{};
        return std::nullopt;
    }
    const qsizetype colon = text.indexOf(':');
    const bool shaped = colon >= 1 && colon <= 3 && text.size() == colon + 6 && text.at(colon + 3) == ':';
    const int hours = shaped ? digits(text, 0, colon) : -1;
    const int minutes = shaped ? digits(text, colon + 1, 2) : -1;
    const int seconds = shaped ? digits(text, colon + 4, 2) : -1;
    if (hours < 0 || minutes < 0 || seconds < 0 || minutes > 59 || seconds > 59)
        return QStringLiteral("\"%1\" is not a time (h:mm:ss)").arg(shown(text));
    if (hours * 3600 + minutes * 60 + seconds > kLongestSeconds)
        return QStringLiteral("the time %1 is over 9:59:59").arg(shown(text));
    time = ElapsedTime{static_cast<quint8>(hours), static_cast<quint8>(minutes), static_cast<quint8>(seconds)};
    return std::nullopt;
}

std::optional<QString> readNumber(Field text, const char* name, int low, int high, int& value)
{
    if (text.isEmpty()) {
        value = 0;
        return std::nullopt;
    }
    const bool negative = text.at(0) == '-';
    const qsizetype first = negative || text.at(0) == '+' ? 1 : 0;
    const int magnitude = text.size() > first && text.size() - first <= 4 ? digits(text, first, text.size() - first) : -1;
    value = negative ? -magnitude : magnitude;
    if (magnitude < 0 || value < low || value > high)
        return QStringLiteral("the %1 \"%2\" is not a whole number from %3 to %4").arg(QLatin1String(name), shown(text)).arg(low).arg(high);
    return std::nullopt;
}

std::optional<QString> readEffort(Field text, quint8& effort)
{
    if (text.isEmpty()) {
        effort = Performance().effort;
        return std::nullopt;
    }
    static const std::array<QByteArray, 5> names = [] {
        std::array<QByteArray, 5> n;
        for (int e = 0; e <= 4; ++e)
            n[static_cast<std::size_t>(e)] = effortName(e).toLatin1();
        return n;
    }();
    for (std::size_t e = 0; e < names.size(); ++e) {
        if (text.compare(names[e], Qt::CaseInsensitive) == 0) {
            effort = static_cast<quint8>(e);
            return std::nullopt;
        }
    }
    return QStringLiteral("the effort \"%1\" is none of Very Hard, Hard, Moderate, Easy, Very Easy").arg(shown(text));
}

/** The unit a distance is given in: the words export writes and the ones a person would write. */
std::optional<QString> readDistanceUnit(Field text, DistanceUnit distanceUnit, DistanceUnit& unit)
{
    static const std::array<std::pair<const char*, DistanceUnit>, 8> words = {{{"kilometres", DistanceUnit::Kilometres},
                                                                             {"kilometre", DistanceUnit::Kilometres},
                                                                             {"kilometers", DistanceUnit::Kilometres},
                                                                             {"kilometer", DistanceUnit::Kilometres},
                                                                             {"km", DistanceUnit::Kilometres},
                                                                             {"miles", DistanceUnit::Miles},
                                                                             {"mile", DistanceUnit::Miles},
                                                                             {"mi", DistanceUnit::Miles}}};
    unit = distanceUnit; // a file without units gives distances in the log's unit
    if (text.isEmpty())
        return std::nullopt;
    for (const auto& [word, meant] : words) {
        if (text.compare(QByteArrayView(word), Qt::CaseInsensitive) == 0) {
            unit = meant;
            return std::nullopt;
        }
    }
    return QStringLiteral("the distance unit \"%1\" is neither kilometres (km) nor miles (mi)").arg(shown(text));
}

std::optional<QString> readDistance(Field text, Field unitText, DistanceUnit distanceUnit, std::optional<float>& distance)
{
    DistanceUnit unit = distanceUnit;
    if (auto error = readDistanceUnit(unitText, distanceUnit, unit))
        return error;
    if (text.isEmpty())
        return std::nullopt;
    double value = 0.0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || !(value > 0.0) || value > 1e9)
        return QStringLiteral("the distance \"%1\" is not a number above 0").arg(shown(text));
    // A file written with the other unit gives routes that mean the same distance here.
    if (unit == DistanceUnit::Miles && distanceUnit == DistanceUnit::Kilometres)
        value *= Units::kKilometresPerMile;
    else if (unit == DistanceUnit::Kilometres && distanceUnit == DistanceUnit::Miles)
        value /= Units::kKilometresPerMile;
    distance = static_cast<float>(value);
    return std::nullopt;
}

/** Notes keep their blanks (only the other columns are trimmed) and are stored as UTF-8. */
std::optional<QString> readNotes(Field notes, Performance& p)
{
    if (notes.contains('\0'))
        return QStringLiteral("the notes hold a NUL byte");
    QByteArray converted;
    if (!Text::isUtf8(notes.data(), notes.size())) {
        converted = Text::fromWindows1252(notes.data(), notes.size()).toUtf8();
        notes = Field(converted);
    }
    if (notes.size() > qsizetype{PerformanceRecord::kNotesSize})
        return QStringLiteral("the notes are longer than %1 bytes").arg(PerformanceRecord::kNotesSize);
    // As setNotesText stores it, without the round trip through a QString.
    std::copy(notes.begin(), notes.end(), p.notes.begin());
    std::fill(p.notes.begin() + notes.size(), p.notes.end(), '\0');
    return std::nullopt;
}

/** The route names met so far, by their bytes: whether the route exists or an earlier line creates it. */
struct KnownRoute {
    QString name;
    bool known = false;
};

class RouteNames final {
public:
    explicit RouteNames(const RouteTable& routes) : m_routes(routes) {}

    KnownRoute& find(Field bytes)
    {
        const QByteArray key = QByteArray::fromRawData(bytes.data(), bytes.size());
        auto found = m_names.find(key);
        if (found == m_names.end()) {
            const QString name = decoded(bytes);
            found = m_names.insert(QByteArray(bytes.data(), bytes.size()), KnownRoute{name, m_routes.findByName(name).has_value()});
        }
        return *found;
    }

private:
    const RouteTable& m_routes;
    QHash<QByteArray, KnownRoute> m_names;
};

/**
 * The route a line names and, for a route that is not known yet, the distance to create it with.
 * Only a name that is to be stored must fit the route's field: a known one may be an older
 * program's full-width name that reads back longer.
 */
std::optional<QString> readRoute(const std::vector<Field>& fields, const ColumnMap& map, RouteNames& names, DistanceUnit distanceUnit,
                                 ImportRow& row, KnownRoute*& route)
{
    const Field routeBytes = field(fields, map, kRoute);
    if (routeBytes.isEmpty())
        return QStringLiteral("no route is named");
    if (routeBytes.contains('\0'))
        return QStringLiteral("the route name holds a NUL byte");
    KnownRoute& found = names.find(routeBytes);
    if (!found.known && found.name.toUtf8().size() > qsizetype{RouteLayout::kNameSize})
        return QStringLiteral("the route name \"%1\" is longer than %2 bytes").arg(shown(found.name)).arg(RouteLayout::kNameSize);
    row.routeName = found.name;
    if (auto error = readDistance(field(fields, map, kDistance), field(fields, map, kDistanceUnit), distanceUnit, row.distance))
        return error;
    if (!found.known && !row.distance)
        return QStringLiteral("the route \"%1\" does not exist and the line gives no distance for it").arg(shown(found.name));
    route = &found;
    return std::nullopt;
}

std::optional<QString> readRow(const std::vector<Field>& fields, const ColumnMap& map, RouteNames& names, DistanceUnit distanceUnit,
                               ImportRow& row)
{
    Performance& p = row.performance;
    if (auto error = readDate(field(fields, map, kDate), p.date))
        return error;
    KnownRoute* route = nullptr;
    if (auto error = readRoute(fields, map, names, distanceUnit, row, route))
        return error;
    if (auto error = readTime(field(fields, map, kTime), p.time))
        return error;
    if (auto error = readEffort(field(fields, map, kEffort), p.effort))
        return error;
    int value = 0;
    if (auto error = readNumber(field(fields, map, kTemperature), "temperature", -128, 127, value))
        return error;
    p.temperature = static_cast<qint8>(value);
    if (auto error = readNumber(field(fields, map, kWeight), "weight", 0, 255, value))
        return error;
    p.weight = static_cast<quint8>(value);
    if (auto error = readNumber(field(fields, map, kHeartRate), "heart rate", 0, 255, value))
        return error;
    p.heartRate = static_cast<quint8>(value);
    const int notesAt = map[kNotes];
    if (auto error = readNotes(notesAt >= 0 ? fields[notesAt] : Field(), p))
        return error;
    route->known = true; // a later line of a route this one creates needs no distance
    return std::nullopt;
}

/** Every line has the header's fields: fewer is a line cut short, more a comma that was not quoted. */
std::optional<QString> checkFieldCount(std::size_t count, std::size_t headerCount)
{
    if (count < headerCount)
        return QStringLiteral("the line has %1 of the header's %2 fields: it is cut short").arg(count).arg(headerCount);
    if (count > headerCount)
        return QStringLiteral("the line has %1 fields, the header only %2: a field with a comma must be in quotes").arg(count).arg(headerCount);
    return std::nullopt;
}

} // namespace

QStringList columnNames()
{
    return {QStringLiteral("date"),   QStringLiteral("route"),       QStringLiteral("distance"), QStringLiteral("distance unit"),
            QStringLiteral("time"),   QStringLiteral("pace"),        QStringLiteral("effort"),   QStringLiteral("temperature"),
            QStringLiteral("weight"), QStringLiteral("heart rate"), QStringLiteral("notes")};
}

QByteArray quoted(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\r') && !bytes.contains('\n'))
        return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

QByteArray line(const Performance& p, const std::optional<Route>& route, DistanceUnit distanceUnit)
{
    std::vector<Route> routes;
    if (route) {
        routes.push_back(*route);
        routes.back().number = p.routeNumber;
    }
    const CsvLineFormatter lines(routes, distanceUnit);
    QByteArray bytes(static_cast<qsizetype>(lines.longestLine()), Qt::Uninitialized);
    bytes.truncate(lines.write(bytes.data(), p) - bytes.constData());
    return bytes;
}

void write(QIODevice& out, const PerformancesFile& file, const RouteTable& routes, DistanceUnit distanceUnit, const Filter& include)
{
    // Lines are gathered into blocks of a mebibyte, each handed to the device in one write.
    constexpr qsizetype kBlock = qsizetype{1} << 20;
    const CsvLineFormatter lines(routes.all(), distanceUnit);
    QByteArray block(kBlock + static_cast<qsizetype>(lines.longestLine()), Qt::Uninitialized);
    const QByteArray header = columnNames().join(QLatin1Char(',')).toUtf8() + "\r\n";
    char* end = std::copy(header.cbegin(), header.cend(), block.data());
    const auto flush = [&out, &block, &end] {
        const qint64 size = end - block.constData();
        if (out.write(block.constData(), size) != size)
            throw CError(QStringLiteral("Could not write the performances: %1").arg(out.errorString()));
        end = block.data();
    };
    file.forEachLive(0, file.count(), [&](std::uint32_t, const Performance& p) {
        if (include && !include(p))
            return true;
        end = lines.write(end, p);
        if (end - block.constData() >= kBlock)
            flush();
        return true;
    });
    flush();
}

QString ImportError::text() const
{
    return QStringLiteral("Line %1: %2").arg(line).arg(what);
}

ParsedImport parse(const QByteArray& bytes, const RouteTable& routes, DistanceUnit distanceUnit, const std::function<bool(qint64)>& progress)
{
    ParsedImport result;
    Reader reader(bytes);
    std::vector<Field> fields;
    ColumnMap map{};
    RouteNames names(routes);
    if (reader.atEnd())
        return ParsedImport{{}, ImportError{1, QStringLiteral("the file is empty: it has no header line")}};
    if (auto error = reader.next(fields))
        return ParsedImport{{}, ImportError{1, *error}};
    if (auto error = mapColumns(fields, map))
        return ParsedImport{{}, ImportError{1, *error}};
    const std::size_t headerCount = fields.size();
    result.rows.reserve(static_cast<std::size_t>(bytes.count('\n')));
    qint64 reported = 0;
    while (!reader.atEnd()) {
        const int lineNumber = reader.line();
        if (auto error = reader.next(fields))
            return ParsedImport{{}, ImportError{lineNumber, *error}};
        if (fields.size() == 1 && fields.front().isEmpty())
            continue; // a blank line
        if (auto error = checkFieldCount(fields.size(), headerCount))
            return ParsedImport{{}, ImportError{lineNumber, *error}};
        ImportRow& row = result.rows.emplace_back();
        row.line = lineNumber;
        if (auto error = readRow(fields, map, names, distanceUnit, row))
            return ParsedImport{{}, ImportError{lineNumber, *error}};
        if (progress && reader.position() - reported >= kProgressEvery) {
            reported = reader.position();
            if (!progress(reported))
                return ParsedImport{{}, ImportError{0, QStringLiteral("the import was stopped")}};
        }
    }
    // The last word is the whole file: whoever shows the progress sees the reading end.
    if (progress && !progress(bytes.size()))
        return ParsedImport{{}, ImportError{0, QStringLiteral("the import was stopped")}};
    return result;
}

} // namespace LogCsv
