// The crash test's child, in one of two ways:
//
//   crashchild LOG SEED         opens the log and changes it step by step through the log store,
//                               for ever, printing "ready" once the log is open and "ack N" once
//                               step N is stored. The test kills it at a random moment.
//   crashchild import LOG CSV   opens the log, prints "ready", imports the CSV file as the Import
//                               CSV... command does, printing "storing" once every line is read
//                               and checked, and "imported N" once N performances are stored. A
//                               refusal is printed on standard error, with exit status 1.
//   crashchild open LOG         opens the log, as the next start of the program does after a
//                               crash, and prints "routes N", the routes it has, and
//                               "performances N", the live ones.

#include "crashscript.h"
#include "data/csvimport.h"
#include "data/logstore.h"
#include "platform/cerror.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void say(const std::string& line)
{
    const std::string text = line + '\n';
    // One write per line, so the test reads whole lines whenever the kill comes.
    if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::exit(3);
}

[[noreturn]] void changeForEver(LogStore& store, quint32 seed)
{
    CrashScript script(seed);
    std::uint32_t count = store.performances()->count();
    say("ready");
    for (unsigned long n = 1;; ++n) {
        const CrashScript::Step step = script.next(count);
        switch (step.kind) {
        case CrashScript::Kind::Add:
            store.savePerformance(step.performance, -1);
            ++count;
            break;
        case CrashScript::Kind::Edit:
            store.savePerformance(step.performance, step.index);
            break;
        case CrashScript::Kind::Delete:
            store.deletePerformance(step.index);
            break;
        }
        say("ack " + std::to_string(n));
    }
}

int import(LogStore& store, const QString& csv)
{
    say("ready");
    const CsvImport::FileOutcome outcome = CsvImport(store).importFile(csv, DistanceUnit::Kilometres, [](qint64 read, qint64 total) {
        if (read == total)
            say("storing");
        return true;
    });
    if (outcome.error) {
        std::fprintf(stderr, "%s\n", qPrintable(outcome.error->text()));
        return 1;
    }
    say("imported " + std::to_string(outcome.stored.performances));
    return 0;
}

int open(LogStore& store)
{
    say("routes " + std::to_string(store.routes().size()));
    std::uint32_t live = 0;
    store.performances()->forEachLive(0, store.performances()->count(), [&live](std::uint32_t, const Performance&) {
        ++live;
        return true;
    });
    say("performances " + std::to_string(live));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool importing = argc == 4 && std::strcmp(argv[1], "import") == 0;
    const bool opening = argc == 3 && std::strcmp(argv[1], "open") == 0;
    if (argc != 3 && !importing)
        return 2;
    try {
        LogStore store;
        store.loadNamed(QString::fromLocal8Bit(argv[importing || opening ? 2 : 1]));
        if (importing)
            return import(store, QString::fromLocal8Bit(argv[3]));
        if (opening)
            return open(store);
        changeForEver(store, static_cast<quint32>(std::strtoul(argv[2], nullptr, 10)));
    } catch (const CError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
