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
//   crashchild history LOG      opens the log, prints "ready" and answers each line of standard
//                               input with one line: "import CSV" with "imported N", "undo" and
//                               "redo" with "undone" and "redone", "fail OFFSET FILE" (writes to
//                               FILE fail from byte OFFSET on, with korvalo_failingwrite loaded)
//                               with "failing" and "mend" with "mended"; a refusal with
//                               "refused" and the error's text.

#include "crashscript.h"
#include "data/csvimport.h"
#include "data/logstore.h"
#include "platform/cerror.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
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

/** What `crashchild history` answers to `command`. */
std::string answer(LogStore& store, const std::string& command)
{
    std::istringstream words(command);
    std::string verb;
    words >> verb;
    if (verb == "import") {
        std::string csv;
        words >> csv;
        const CsvImport::FileOutcome outcome = CsvImport(store).importFile(QString::fromStdString(csv), DistanceUnit::Kilometres);
        return outcome.error ? "refused " + outcome.error->text().toStdString() : "imported " + std::to_string(outcome.stored.performances);
    }
    if (verb == "undo")
        return store.history().undo() ? "undone" : "nothing to undo";
    if (verb == "redo")
        return store.history().redo() ? "redone" : "nothing to redo";
    if (verb == "fail") {
        std::string offset;
        std::string file;
        words >> offset >> file;
        ::setenv("KORVALO_FAIL_WRITE_AT", offset.c_str(), 1);
        ::setenv("KORVALO_FAIL_WRITE_PATH", file.c_str(), 1);
        return "failing";
    }
    if (verb == "mend") {
        ::unsetenv("KORVALO_FAIL_WRITE_PATH");
        ::unsetenv("KORVALO_FAIL_WRITE_AT");
        return "mended";
    }
    return "unknown command " + command;
}

int followCommands(LogStore& store)
{
    say("ready");
    std::string command;
    while (std::getline(std::cin, command)) {
        try {
            say(answer(store, command));
        } catch (const CError& error) {
            say("refused " + error.text().toStdString());
        }
    }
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
    const bool following = argc == 3 && std::strcmp(argv[1], "history") == 0;
    if (argc != 3 && !importing)
        return 2;
    try {
        LogStore store;
        store.loadNamed(QString::fromLocal8Bit(argv[importing || opening || following ? 2 : 1]));
        if (importing)
            return import(store, QString::fromLocal8Bit(argv[3]));
        if (opening)
            return open(store);
        if (following)
            return followCommands(store);
        changeForEver(store, static_cast<quint32>(std::strtoul(argv[2], nullptr, 10)));
    } catch (const CError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
