// The game's command line.
#include "shell/options.h"

#include <string.h>

#include "shell/paths.h"
#include "shell/settings.h"

#ifndef TAVRELO_VERSION
#error "TAVRELO_VERSION comes from the build (the version in CMake's project())"
#endif

namespace {

// "--record" or "--record=..." (the same for the other options that name a file).
int Takes_File(const char* arg, const char* name) {
    // When strncmp matches, arg has at least n characters, so arg[n] is readable: its terminator,
    // an '=', or the next letter of a longer word. That last case is refused, so "--recorder" (n =
    // 8, arg[8] = 'e') is not taken for "--record".
    size_t n = strlen(name);
    return strncmp(arg, name, n) == 0 && (arg[n] == 0 || arg[n] == '=');
}

}  // namespace

// Reads the arguments left to right and returns at the first help, version or error; what stands
// after that is not looked at. Options before --help still count: with "--data DIR --help" main
// resolves the paths from DIR and the help shows them. The strings in out are not copies but point
// into argv or at literals, so argv must outlive out.
int Options_Parse(int argc, char** argv, ShellOptions* out) {
    // -1 means that neither window option was given; main then takes the choice from the settings
    // file. If both are given, the later one wins.
    out->windowed = -1;
    out->data_dir = nullptr;
    out->record = nullptr;
    out->play = nullptr;
    out->trace = nullptr;
    out->bad = nullptr;
    out->problem = nullptr;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) return OPTIONS_HELP;
        if (strcmp(arg, "--version") == 0) return OPTIONS_VERSION;
        if (strcmp(arg, "--window") == 0) {
            out->windowed = 1;
        } else if (strcmp(arg, "--fullscreen") == 0) {
            out->windowed = 0;
        } else if (strcmp(arg, "--data") == 0 || strncmp(arg, "--data=", 7) == 0) {
            // "--data" is 6 characters long, so arg[6] is either '=' or the terminator. Without
            // '=' the next argument is consumed through ++i, whatever it looks like, and the loop
            // does not see it again; as the last argument, "--data" yields null.
            const char* dir = arg[6] == '=' ? arg + 7 : (i + 1 < argc ? argv[++i] : nullptr);
            if (!dir || !dir[0]) {
                out->bad = arg;
                out->problem = "needs a folder";
                return OPTIONS_BAD;
            }
            out->data_dir = dir;
        } else if (Takes_File(arg, "--record") || Takes_File(arg, "--play") || Takes_File(arg, "--trace")) {
            // Takes_File has already matched one of the three names, so the letter after the
            // dashes is enough to tell them apart.
            const char* name = arg[2] == 'r' ? "--record" : arg[2] == 'p' ? "--play" : "--trace";
            size_t n = strlen(name);
            // For "--play=a" n is 6 and the file name starts at arg + 7. "--play=" gives an empty
            // name, refused below like a missing one.
            const char* file = arg[n] == '=' ? arg + n + 1 : (i + 1 < argc ? argv[++i] : nullptr);
            if (!file || !file[0]) {
                out->bad = arg;
                out->problem = "needs a file";
                return OPTIONS_BAD;
            }
            // A repeated option overwrites the earlier name.
            const char** slot = arg[2] == 'r' ? &out->record : arg[2] == 'p' ? &out->play : &out->trace;
            *slot = file;
        } else {
            out->bad = arg;
            out->problem = arg[0] == '-' ? "unknown option" : "unexpected argument";
            return OPTIONS_BAD;
        }
    }
    // Tested after the loop so that the order of the two does not matter. --trace may go with
    // either.
    if (out->record && out->play) {
        out->bad = "--play";
        out->problem = "cannot go with --record";
        return OPTIONS_BAD;
    }
    return OPTIONS_RUN;
}

const char* Options_Version() { return TAVRELO_VERSION; }

void Options_Print_Usage(FILE* out) {
    fputs("Usage: tavrelo [--window | --fullscreen] [--data DIR]\n"
          "               [--record FILE | --play FILE] [--trace FILE]\n"
          "       tavrelo --help | --version\n"
          "\n"
          "  --window       start in a 1024 x 768 window (this time, whatever the settings say)\n"
          "  --fullscreen   start full screen (this time; full screen is the default)\n"
          "  --data DIR     read the game's data (VEKmesh/, VEKsound/) from DIR\n"
          "  --record FILE  play as usual and record the game into FILE\n"
          "  --play FILE    show a recorded game at its pace (Esc ends it)\n"
          "  --trace FILE   write the game's trace, as tavrelo-replay does, into FILE\n"
          "  --help         show this help and exit\n"
          "  --version      show the version and exit\n",
          out);
}

// Needs paths already filled by Paths_Resolve. main calls this before it insists on a data folder,
// so the help also works when none was found; an empty data_dir stands for that case.
void Options_Print_Help(FILE* out, const ShellPaths* paths) {
    fputs("Tavrelo: steer a small ship over a flat plane, shoot the clouds and the bees,\n"
          "stomp the balls and eat the donuts.\n\n",
          out);
    Options_Print_Usage(out);
    fputs("\n"
          "Keys: arrows drive and turn, Space goes faster, Left Ctrl jumps, Left Alt fires,\n"
          "P pauses, R restarts, H shows the help, Esc leaves (then Y); Alt+Enter or F11\n"
          "switches between full screen and a window. The help screen in the game (H)\n"
          "lists the view and light switches and the sounds. F8 mutes the sound, F9 and\n"
          "F10 turn it down and up, F12 saves the picture as a PNG. The game pauses when\n"
          "its window loses the focus.\n"
          "\n"
          "Gamepad: D-pad or left stick   drive and turn\n"
          "         A (south)             jump; Y in the prompts\n"
          "         B (east)              N in the prompts\n"
          "         X (west)              fire a volley\n"
          "         shoulders, triggers   go faster\n"
          "         Start                 pause and resume\n"
          "         Back                  Esc: leave (asks), start from the story screen\n"
          "\n",
          out);
    if (paths->data_dir[0]) {
        fprintf(out, "Data: %s\n", paths->data_dir);
    } else {
        fputs("Data: not found (looked in the working folder, the installed data folder and\n"
              "      the program's folder); name it with --data DIR\n",
              out);
    }
    fprintf(out, "Log:  %s\n", paths->log_shown);
    fprintf(out, "Screenshots: %s\n", paths->screenshot_dir[0] ? paths->screenshot_dir : "none (no home folder)");
    fprintf(out, "\nSettings: %s\n", paths->settings_path[0] ? paths->settings_path : "none (no home folder)");
    fputs("One \"key = value\" a line; a missing file or key means the default shown here:\n", out);
    Settings_Print_Keys(out);
    fputs("Alt+Enter, F11, F8, F9 and F10 keep their choice in the file; --window and\n"
          "--fullscreen change this run only. Lines the game does not know are kept.\n",
          out);
}
