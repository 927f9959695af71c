#pragma once

/**
 * What `korvalo` does with its command line: `--help` and `--version` print and end without a
 * display, `--export-csv LOG [FILE]` writes a log as CSV without a window, any other option is
 * refused with exit status 2; otherwise the main window opens on the only argument, or on the
 * untitled log. Returns the exit status.
 */
namespace ProgramEntry {

int run(int argc, char* argv[]);

} // namespace ProgramEntry
