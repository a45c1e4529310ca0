// Process entry point of the game: the command line, where the data and the log are,
// the player's settings, then everything else happens in Shell_Run.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "display/display.h"
#include "game/game.h"
#include "platform/settings_control.h"
#include "platform/window_control.h"
#include "shell/options.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "shell/shell.h"

namespace {

ShellPaths paths;
ShellSettings settings;
int settings_write_failed = 0;   // said once in the log, not at every key press

// The player changed a setting in the game: it goes into the file at once.
void Keep_Setting(int setting, int value) {
    Settings_Change(&settings, setting, value);
    if (Settings_Write(paths.settings_path, &settings)) {
        settings_write_failed = 0;
    } else if (!settings_write_failed) {
        settings_write_failed = 1;
        if (settings.rewritable) {
            Log_Write("\nSettings file %s not written: %s.", paths.settings_path, strerror(errno));
        } else {
            Log_Write("\nSettings file %s left as it is: the change lasts for this run only.",
                      paths.settings_path);
        }
    }
}

void Log_Notice(const char* text) { Log_Write("\n%s", text); }

}  // namespace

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

    // The settings file, with the command line over it for this run only.
    Settings_Read(paths.settings_path, &settings);
    game_log_notes = settings.notes;
    Platform_Apply_Settings(&settings.platform);
    Platform_Window_Start_Windowed(options.windowed >= 0 ? options.windowed : !settings.fullscreen);
    Platform_Set_Screenshot_Folder(paths.screenshot_dir);
    Platform_Set_Setting_Listener(Keep_Setting);
    Platform_Set_Notice_Hook(Log_Notice);
    return Shell_Run();
}
