// Process entry point of the game: the command line, where the data and the log are,
// the player's settings, then everything else happens in Shell_Run.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "display/display.h"
#include "display/recording.h"
#include "game/game.h"
#include "platform/files.h"
#include "platform/settings_control.h"
#include "platform/window_control.h"
#include "shell/options.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/trace.h"
#include "shell/window_icon.h"
#include "sound/sound.h"

namespace {

void After_Init() { Trace_After_Init(Playback_Finished()); }
void After_Frame() { Trace_After_Frame(Playback_Finished()); }

}  // namespace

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
    // The files the user named are theirs, relative to where the game was started.
    char record_path[PATHS_SIZE], play_path[PATHS_SIZE], trace_path[PATHS_SIZE];
    Platform_Absolute_Path(options.record, record_path, (int)sizeof record_path);
    Platform_Absolute_Path(options.play, play_path, (int)sizeof play_path);
    Platform_Absolute_Path(options.trace, trace_path, (int)sizeof trace_path);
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
    Platform_Window_Set_Icon(window_icon_rgba, window_icon_size);
    Platform_Set_Screenshot_Folder(paths.screenshot_dir);
    Platform_Set_Setting_Listener(Keep_Setting);
    Platform_Set_Notice_Hook(Log_Notice);

    char error[PATHS_SIZE + 128];
    if (options.play && !Playback_Start(play_path, Options_Version(), 1, error, (int)sizeof error)) {
        fprintf(stderr, "Tavrelo: %s. Nothing was logged.\n", error);
        return 1;
    }
    if (options.record && !Recording_Start(record_path, Options_Version(), error, (int)sizeof error)) {
        fprintf(stderr, "Tavrelo: %s. Nothing was logged.\n", error);
        return 1;
    }
    if (options.trace) {
        if (!Trace_Open(trace_path)) {
            fprintf(stderr, "Tavrelo: can't write the trace %s: %s. Nothing was logged.\n", trace_path,
                    strerror(errno));
            Recording_Stop();
            return 1;
        }
        Shell_Set_Hooks(After_Init, After_Frame);
    }
    // A recorded game's sounds must end where they ended live: their status follows the
    // clock readings the recording holds, not the sound device's own progress.
    if (options.record || options.play) Sound_Keep_Status_On_Clock(1);
    int status = Shell_Run();
    Trace_Close();
    if (Playback_Problem()[0]) {
        fprintf(stderr, "Tavrelo: %s.\n", Playback_Problem());
        status = 1;
    }
    Recording_Stop();
    return status;
}
