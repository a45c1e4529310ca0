// The game's command line: start in a window or full screen (for this run, over the
// settings file), where the data is, and the usual --help and --version. Parsing only;
// the entry point acts on the result.
#pragma once
#include <stdio.h>

struct ShellPaths;

enum {
    OPTIONS_RUN = 0,       // start the game
    OPTIONS_HELP = 1,      // print the help on standard output, exit 0
    OPTIONS_VERSION = 2,   // print the version on standard output, exit 0
    OPTIONS_BAD = 3        // print the problem and the usage on standard error, exit 2
};

struct ShellOptions {
    int windowed;           // 1: start in a 1024 x 768 window (--window); 0: full screen
                            // (--fullscreen); -1: neither given, the settings decide
    const char* data_dir;   // the folder given with --data, as given; null when none
    const char* record;     // --record FILE: the recording to write; null when none
    const char* play;       // --play FILE: the recording to show; null when none
    const char* trace;      // --trace FILE: the run's trace to write; null when none
    const char* bad;        // OPTIONS_BAD: the argument not understood
    const char* problem;    // OPTIONS_BAD: what is wrong with it
};

// Reads the arguments in order; the first that asks for help or the version, or that
// is not understood, decides. Returns one of the values above. argv is kept referenced.
int Options_Parse(int argc, char** argv, ShellOptions* out);

// The project's version, as CMake's project() gives it.
const char* Options_Version();

// The options in short (the text after a bad argument too).
void Options_Print_Usage(FILE* out);
// Usage, the keys and the gamepad in short, where the data and the log are for this
// start, and the settings file with its keys.
void Options_Print_Help(FILE* out, const ShellPaths* paths);
