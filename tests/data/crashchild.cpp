// The crash test's child: opens the log named on its command line and changes it step by step
// through the log store, for ever, printing "ready" once the log is open and "ack N" once step N
// is stored. The test kills it with SIGKILL at a random moment.
//
//   crashchild LOG SEED

#include "crashscript.h"
#include "data/logstore.h"
#include "platform/cerror.h"

#include <cstdio>
#include <cstdlib>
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    try {
        LogStore store;
        store.loadNamed(QString::fromLocal8Bit(argv[1]));
        CrashScript script(static_cast<quint32>(std::strtoul(argv[2], nullptr, 10)));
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
    } catch (const CError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
