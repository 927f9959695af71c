// Writes the named seeds of fuzz_load into the folder it is given: the data tests' log with an
// incomplete tail and their routes with one deleted, each alone and together, records whose texts
// fill their fields, texts of an older 8-bit program, and records cut short. Each seed is two
// little-endian bytes with the length of the log part, the log, and the routes file.

#include "fixturelogs.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <stdexcept>

namespace {

QByteArray recordFixture(const QString& name)
{
    QFile file(QDir(QStringLiteral(RECORD_FIXTURES)).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    return file.readAll();
}

/** The record fixture `name` with `text` written over its bytes from `offset` on. */
QByteArray withText(const QString& name, qsizetype offset, const QByteArray& text)
{
    return recordFixture(name).replace(offset, text.size(), text);
}

void writeSeed(const QDir& corpus, const QString& name, const QByteArray& log, const QByteArray& routes)
{
    const auto length = static_cast<quint16>(log.size());
    QByteArray seed;
    seed.append(static_cast<char>(length & 0xFF)).append(static_cast<char>(length >> 8)).append(log).append(routes);
    QFile file(corpus.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(seed) != seed.size())
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
}

void writeSeeds(const QDir& corpus)
{
    const QByteArray log = FixtureLogs::logWithTail().performancesBytes();
    const QByteArray routes = FixtureLogs::routesWithThirdDeleted().routesBytes();
    const QByteArray legacyNotes = withText(QStringLiteral("performance.rec"), PerformanceRecord::kNotes, "Caf\xe9 \x80");
    const QByteArray legacyName = withText(QStringLiteral("route.rec"), RouteLayout::kName, "S\xf6" "der");
    writeSeed(corpus, QStringLiteral("log-and-routes"), log, routes);
    writeSeed(corpus, QStringLiteral("full-width-texts"), recordFixture(QStringLiteral("performance-fullnote.rec")),
              recordFixture(QStringLiteral("route-fullname.rec")));
    writeSeed(corpus, QStringLiteral("legacy-text"), legacyNotes, legacyName + routes);
    writeSeed(corpus, QStringLiteral("log-only"), log, {});
    writeSeed(corpus, QStringLiteral("routes-only"), {}, routes);
    writeSeed(corpus, QStringLiteral("cut-records"), log.left(200), routes.left(130));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        if (!QDir().mkpath(folder))
            throw std::runtime_error("cannot make " + folder.toStdString());
        writeSeeds(QDir(folder));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
