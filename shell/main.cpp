// Process entry point of the game: the command line, where the data and the log are,
// then everything else happens in Shell_Run.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "game/game.h"
#include "platform/window_control.h"
#include "shell/options.h"
#include "shell/paths.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    ShellOptions options;
    int action = Options_Parse(argc, argv, &options);
    if (action == OPTIONS_BAD) {
        fprintf(stderr, "tavrelo: %s: %s\n", options.bad, options.problem);
        Options_Print_Usage(stderr);
        return 2;
    }
    if (action == OPTIONS_VERSION) {
        printf("tavrelo %s\n", Options_Version());
        return 0;
    }

    char exe[PATHS_SIZE];
    Paths_Executable(exe, sizeof exe);
    static ShellPaths paths;
    Paths_Resolve(options.data_dir, exe, &paths);
    if (action == OPTIONS_HELP) {
        Options_Print_Help(stdout, &paths);
        return 0;
    }
    if (!paths.data_dir[0]) {
        fprintf(stderr,
                "Tavrelo: Can't find the game's data (VEKmesh/ and VEKsound/) in the working folder, "
                "the installed data folder or beside the program; name its folder with --data DIR. "
                "Nothing was logged.\n");
        return 1;
    }
    if (!Paths_Enter_Data(&paths)) {
        fprintf(stderr, "Tavrelo: Can't open the data folder %s: %s. Nothing was logged.\n", paths.data_dir,
                strerror(errno));
        return 1;
    }
    game_log_path = paths.log_path;
    Platform_Window_Start_Windowed(options.windowed);
    return Shell_Run();
}
