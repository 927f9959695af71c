#include "data/logcsv.h"

#include "data/formats.h"
#include "data/performancesfile.h"
#include "data/routesfile.h"
#include "platform/cerror.h"
#include "platform/text.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <array>
#include <cstdio>

namespace LogCsv {

namespace {

enum Column { kDate, kRoute, kDistance, kDistanceUnit, kTime, kPace, kEffort, kTemperature, kWeight, kHeartRate, kNotes, kColumns };

constexpr int kLongestSeconds = 9 * 3600 + 59 * 60 + 59;
constexpr qint64 kProgressEvery = 1 << 16;

QString isoDate(const Date& date)
{
    return QString::asprintf("%04u-%02u-%02u", unsigned{date.year}, unsigned{date.month}, unsigned{date.day});
}

/** A value that 0 means "not entered" for is written as an empty field. */
QString enteredNumber(int value)
{
    return value == 0 ? QString() : QString::number(value);
}

/** Reads the records of RFC 4180 text, keeping count of the lines, quoted line breaks included. */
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

    /** The next record's fields; an error text when its quoting is broken. */
    std::optional<QString> next(QStringList& fields)
    {
        fields.clear();
        for (;;) {
            QByteArray field;
            if (peek() == '"') {
                if (auto error = readQuoted(field))
                    return error;
            } else if (auto error = readPlain(field)) {
                return error;
            }
            fields << QString::fromUtf8(field);
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            endOfLine();
            return std::nullopt;
        }
    }

private:
    char peek() const { return m_pos < m_bytes.size() ? m_bytes.at(m_pos) : '\0'; }
    bool atLineEnd() const { return atEnd() || peek() == '\n' || (peek() == '\r' && m_pos + 1 < m_bytes.size() && m_bytes.at(m_pos + 1) == '\n') || (peek() == '\r' && m_pos + 1 == m_bytes.size()); }

    void endOfLine()
    {
        if (peek() == '\r')
            ++m_pos;
        if (peek() == '\n') {
            ++m_pos;
            ++m_line;
        }
    }

    std::optional<QString> readQuoted(QByteArray& field)
    {
        ++m_pos;
        for (;;) {
            if (atEnd())
                return QStringLiteral("a quoted field is not closed");
            const char c = m_bytes.at(m_pos++);
            if (c == '"') {
                if (peek() != '"')
                    break;
                ++m_pos;
            } else if (c == '\n') {
                ++m_line;
            }
            field += c;
        }
        if (peek() != ',' && !atLineEnd())
            return QStringLiteral("text follows a closing quote");
        return std::nullopt;
    }

    std::optional<QString> readPlain(QByteArray& field)
    {
        const qsizetype start = m_pos;
        while (!atEnd() && peek() != ',' && peek() != '\n' && !(peek() == '\r' && atLineEnd())) {
            if (peek() == '"')
                return QStringLiteral("a quote inside a field that does not start with one");
            ++m_pos;
        }
        field = m_bytes.mid(start, m_pos - start);
        return std::nullopt;
    }

    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    int m_line = 1;
};

/** Which field of a line each column is in; -1 for a column the file does not have. */
using ColumnMap = std::array<int, kColumns>;

std::optional<QString> mapColumns(const QStringList& header, ColumnMap& map)
{
    map.fill(-1);
    const QStringList names = columnNames();
    for (int field = 0; field < header.size(); ++field) {
        const int column = static_cast<int>(names.indexOf(Text::trim(header.at(field)).toLower()));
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

QString field(const QStringList& fields, const ColumnMap& map, Column column)
{
    const int at = map[column];
    return at >= 0 && at < fields.size() ? fields.at(at) : QString();
}

std::optional<QString> readDate(const QString& text, Date& date)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto match = pattern.match(Text::trim(text));
    const QDate parsed = match.hasMatch() ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()) : QDate();
    if (!parsed.isValid())
        return QStringLiteral("\"%1\" is not a date (year-month-day, like 2026-03-12)").arg(text);
    date = Date{static_cast<quint8>(parsed.day()), static_cast<quint8>(parsed.month()), static_cast<quint16>(parsed.year())};
    return std::nullopt;
}

std::optional<QString> readTime(const QString& text, ElapsedTime& time)
{
    const QString trimmed = Text::trim(text);
    if (trimmed.isEmpty()) {
        time = ElapsedTime{};
        return std::nullopt;
    }
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,3}):(\\d{2}):(\\d{2})$"));
    const auto match = pattern.match(trimmed);
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    const int seconds = match.captured(3).toInt();
    if (!match.hasMatch() || minutes > 59 || seconds > 59)
        return QStringLiteral("\"%1\" is not a time (h:mm:ss)").arg(text);
    if (hours * 3600 + minutes * 60 + seconds > kLongestSeconds)
        return QStringLiteral("the time %1 is over 9:59:59").arg(trimmed);
    time = ElapsedTime{static_cast<quint8>(hours), static_cast<quint8>(minutes), static_cast<quint8>(seconds)};
    return std::nullopt;
}

std::optional<QString> readNumber(const QString& text, const QString& name, int low, int high, int& value)
{
    const QString trimmed = Text::trim(text);
    if (trimmed.isEmpty()) {
        value = 0;
        return std::nullopt;
    }
    bool ok = false;
    value = trimmed.toInt(&ok);
    if (!ok || value < low || value > high)
        return QStringLiteral("the %1 \"%2\" is not a whole number from %3 to %4").arg(name, text).arg(low).arg(high);
    return std::nullopt;
}

std::optional<QString> readEffort(const QString& text, quint8& effort)
{
    const QString trimmed = Text::trim(text);
    if (trimmed.isEmpty()) {
        effort = Performance().effort;
        return std::nullopt;
    }
    for (int e = 0; e <= 4; ++e) {
        if (trimmed.compare(effortName(e), Qt::CaseInsensitive) == 0) {
            effort = static_cast<quint8>(e);
            return std::nullopt;
        }
    }
    return QStringLiteral("the effort \"%1\" is none of Very Hard, Hard, Moderate, Easy, Very Easy").arg(text);
}

std::optional<QString> readDistance(const QString& text, const QString& unitText, DistanceUnit distanceUnit, std::optional<float>& distance)
{
    const QString trimmed = Text::trim(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || value <= 0.0 || value > 1e9)
        return QStringLiteral("the distance \"%1\" is not a number above 0").arg(text);
    // A file written with the other unit gives routes that mean the same distance here.
    const QString unit = Text::trim(unitText).toLower();
    if (unit == Units::distanceUnitName(DistanceUnit::Miles) && distanceUnit == DistanceUnit::Kilometres)
        value *= Units::kKilometresPerMile;
    else if (unit == Units::distanceUnitName(DistanceUnit::Kilometres) && distanceUnit == DistanceUnit::Miles)
        value /= Units::kKilometresPerMile;
    distance = static_cast<float>(value);
    return std::nullopt;
}

/** `creating`: the routes that earlier lines create. */
std::optional<QString> readRow(const QStringList& fields, const ColumnMap& map, const RouteTable& routes, const QSet<QString>& creating,
                               DistanceUnit distanceUnit, ImportRow& row)
{
    Performance& p = row.performance;
    if (auto error = readDate(field(fields, map, kDate), p.date))
        return error;
    row.routeName = Text::trim(field(fields, map, kRoute));
    if (row.routeName.isEmpty())
        return QStringLiteral("no route is named");
    if (Text::fitted(row.routeName, RouteLayout::kNameSize).size() < row.routeName.toUtf8().size())
        return QStringLiteral("the route name \"%1\" is longer than %2 bytes").arg(row.routeName).arg(RouteLayout::kNameSize);
    if (auto error = readDistance(field(fields, map, kDistance), field(fields, map, kDistanceUnit), distanceUnit, row.distance))
        return error;
    if (!row.distance && !creating.contains(row.routeName) && !routes.findByName(row.routeName))
        return QStringLiteral("the route \"%1\" does not exist and the line gives no distance for it").arg(row.routeName);
    if (auto error = readTime(field(fields, map, kTime), p.time))
        return error;
    if (auto error = readEffort(field(fields, map, kEffort), p.effort))
        return error;
    int value = 0;
    if (auto error = readNumber(field(fields, map, kTemperature), QStringLiteral("temperature"), -128, 127, value))
        return error;
    p.temperature = static_cast<qint8>(value);
    if (auto error = readNumber(field(fields, map, kWeight), QStringLiteral("weight"), 0, 255, value))
        return error;
    p.weight = static_cast<quint8>(value);
    if (auto error = readNumber(field(fields, map, kHeartRate), QStringLiteral("heart rate"), 0, 255, value))
        return error;
    p.heartRate = static_cast<quint8>(value);
    const QString notes = field(fields, map, kNotes);
    if (notes.toUtf8().size() > qsizetype{PerformanceRecord::kNotesSize})
        return QStringLiteral("the notes are longer than %1 bytes").arg(PerformanceRecord::kNotesSize);
    p.setNotesText(notes);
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
    const QStringList fields{isoDate(p.date),
                             route ? route->name : QString(),
                             route ? Formats::distanceText(*route) : QString(),
                             route ? Units::distanceUnitName(distanceUnit) : QString(),
                             Formats::timeText(p.time),
                             route ? Formats::paceText(*route, p.time, distanceUnit) : QString(),
                             effortName(p.effort),
                             QString::number(p.temperature),
                             enteredNumber(p.weight),
                             enteredNumber(p.heartRate),
                             p.notesText()};
    QByteArray bytes = quoted(fields.front());
    for (qsizetype i = 1; i < fields.size(); ++i)
        bytes += ',' + quoted(fields.at(i));
    return bytes + "\r\n";
}

void write(QIODevice& out, const PerformancesFile& file, const RouteTable& routes, DistanceUnit distanceUnit, const Filter& include)
{
    QByteArray chunk = columnNames().join(QLatin1Char(',')).toUtf8() + "\r\n";
    std::optional<Route> route;
    const auto flush = [&out, &chunk] {
        if (out.write(chunk) != chunk.size())
            throw CError(QStringLiteral("Could not write the performances: %1").arg(out.errorString()));
        chunk.clear();
    };
    file.forEachLive(0, file.count(), [&](std::uint32_t, const Performance& p) {
        if (include && !include(p))
            return true;
        if (!route || route->number != p.routeNumber)
            route = routes.findByNumber(p.routeNumber);
        chunk += line(p, route, distanceUnit);
        if (chunk.size() > (1 << 20))
            flush();
        return true;
    });
    flush();
}

void writeFile(const QString& path, const PerformancesFile& file, const RouteTable& routes, DistanceUnit distanceUnit, const Filter& include)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw CError(QStringLiteral("Could not write %1: %2").arg(path, out.errorString()));
    write(out, file, routes, distanceUnit, include);
    if (!out.commit())
        throw CError(QStringLiteral("Could not write %1: %2").arg(path, out.errorString()));
}

void exportLog(const QString& logPath, const QString& target, DistanceUnit distanceUnit)
{
    PerformancesFile log;
    log.open(logPath, RecordFile::OpenMode::OpenExisting);
    RouteTable routes;
    const QString routesPath = PerformancesFile::directoryPart(logPath) + QLatin1Char('/') + QLatin1String(RoutesFile::kFileName);
    if (QFile::exists(routesPath)) {
        RoutesFile(routesPath, RecordFile::OpenMode::OpenExisting).forEachLive([&routes](quint16 number, const RouteRecord& record) {
            routes.add(Route::fromRecord(record, number));
        });
    }
    if (!target.isEmpty()) {
        writeFile(target, log, routes, distanceUnit);
        return;
    }
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        throw CError(QStringLiteral("Could not write to standard output: %1").arg(out.errorString()));
    write(out, log, routes, distanceUnit);
    out.flush();
}

QString ImportError::text() const
{
    return QStringLiteral("Line %1: %2").arg(line).arg(what);
}

ParsedImport parse(const QByteArray& bytes, const RouteTable& routes, DistanceUnit distanceUnit, const std::function<bool(qint64)>& progress)
{
    ParsedImport result;
    Reader reader(bytes);
    QStringList fields;
    ColumnMap map{};
    QSet<QString> creating;
    if (reader.atEnd())
        return ParsedImport{{}, ImportError{1, QStringLiteral("the file is empty: it has no header line")}};
    if (auto error = reader.next(fields))
        return ParsedImport{{}, ImportError{1, *error}};
    if (auto error = mapColumns(fields, map))
        return ParsedImport{{}, ImportError{1, *error}};
    qint64 reported = 0;
    while (!reader.atEnd()) {
        const int lineNumber = reader.line();
        if (auto error = reader.next(fields))
            return ParsedImport{{}, ImportError{lineNumber, *error}};
        if (fields.size() == 1 && fields.front().isEmpty())
            continue; // a blank line
        ImportRow row;
        row.line = lineNumber;
        if (auto error = readRow(fields, map, routes, creating, distanceUnit, row))
            return ParsedImport{{}, ImportError{lineNumber, *error}};
        if (row.distance && !creating.contains(row.routeName) && !routes.findByName(row.routeName))
            creating.insert(row.routeName);
        result.rows.push_back(std::move(row));
        if (progress && reader.position() - reported >= kProgressEvery) {
            reported = reader.position();
            if (!progress(reported))
                return ParsedImport{{}, ImportError{0, QStringLiteral("the import was stopped")}};
        }
    }
    return result;
}

} // namespace LogCsv
