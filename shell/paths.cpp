// Where the game's data and its log are.
#include "shell/paths.h"

#include <errno.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

#ifndef TAVRELO_BIN_TO_DATA
#error "TAVRELO_BIN_TO_DATA comes from the build: the data folder seen from the program's folder"
#endif

namespace {

const char* const LOG_NAME = "Tavrelo.err";
const char* const SETTINGS_NAME = "settings.ini";

// "a/b" into out (PATHS_SIZE bytes); 0 when it does not fit (out is then empty).
int Join(char* out, const char* a, const char* b) {
    int n = snprintf(out, PATHS_SIZE, "%s/%s", a, b);
    if (n < 0 || n >= PATHS_SIZE) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

int Copy(char* out, const char* text) {
    int n = snprintf(out, PATHS_SIZE, "%s", text);
    return n >= 0 && n < PATHS_SIZE;
}

int Is_Dir(const char* dir, const char* sub) {
    char path[PATHS_SIZE];
    struct stat st;
    return Join(path, dir, sub) && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int Same_Folder(const char* a, const char* b) {
    struct stat sa, sb;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A folder as shown in messages: without "." or ".." when it exists.
void Set_Folder(char* out, const char* dir) {
    char real[PATH_MAX];
    Copy(out, realpath(dir, real) ? real : dir);
}

// The user's home: $HOME, else the password database's; empty when there is none.
void Home(char* out) {
    out[0] = 0;
    const char* home = getenv("HOME");
    if (!home || !home[0]) {
        const struct passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && home[0]) Copy(out, home);
}

// One of the user's folders: the environment's variable when it is an absolute path,
// else below_home in the home. Empty when there is no home either.
void Xdg_Folder(const char* variable, const char* below_home, char* out) {
    out[0] = 0;
    const char* xdg = getenv(variable);
    if (xdg && xdg[0] == '/') {
        Copy(out, xdg);
        return;
    }
    char home[PATHS_SIZE];
    Home(home);
    if (home[0]) Join(out, home, below_home);
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs: "$HOME/..." or an absolute path in
// double quotes, with backslash escapes. Empty when the file does not name it.
void User_Dirs_Pictures(const char* config, const char* home, char* out) {
    out[0] = 0;
    char path[PATHS_SIZE];
    if (!config[0] || !Join(path, config, "user-dirs.dirs")) return;
    FILE* f = Platform_File_Open(path, nullptr);
    if (!f) return;
    char line[PATHS_SIZE + 64];
    const char* const NAME = "XDG_PICTURES_DIR=\"";
    while (fgets(line, sizeof line, f)) {
        const char* p = line;
        while (*p == ' ' || *p == '\t') p++;
        if (strncmp(p, NAME, strlen(NAME)) != 0) continue;
        p += strlen(NAME);
        char value[PATHS_SIZE];
        int n = 0;
        for (; *p && *p != '"' && n < PATHS_SIZE - 1; p++) {
            if (*p == '\\' && p[1]) p++;
            value[n++] = *p;
        }
        value[n] = 0;
        if (*p != '"') continue;   // not closed: not a value
        if (strncmp(value, "$HOME", 5) == 0 && (value[5] == '/' || value[5] == 0)) {
            int length = home[0] ? snprintf(out, PATHS_SIZE, "%s%s", home, value + 5) : 0;
            if (length < 0 || length >= PATHS_SIZE) out[0] = 0;
        } else if (value[0] == '/') {
            Copy(out, value);
        }
    }
    fclose(f);
}

// Where screenshots go: Tavrelo/ in the user's pictures folder when there is one (from
// the environment's XDG_PICTURES_DIR, else user-dirs.dirs; a folder that does not
// exist, or the home itself, which marks it unset, counts as none), else the state
// folder's tavrelo/.
void Screenshot_Folder(const char* config, const char* state, char* out) {
    out[0] = 0;
    char home[PATHS_SIZE], pictures[PATHS_SIZE] = "";
    Home(home);
    const char* xdg = getenv("XDG_PICTURES_DIR");
    if (xdg && xdg[0] == '/') {
        Copy(pictures, xdg);
    } else {
        User_Dirs_Pictures(config, home, pictures);
    }
    struct stat st;
    if (pictures[0] && stat(pictures, &st) == 0 && S_ISDIR(st.st_mode) && !(home[0] && Same_Folder(pictures, home))) {
        Join(out, pictures, "Tavrelo");
    } else if (state[0]) {
        Join(out, state, "tavrelo");
    }
}

}  // namespace

int Paths_Holds_Data(const char* dir) { return Is_Dir(dir, "VEKmesh") && Is_Dir(dir, "VEKsound"); }

void Paths_Resolve(const char* data_option, const char* exe_path, ShellPaths* out) {
    memset(out, 0, sizeof *out);
    char cwd[PATHS_SIZE];
    if (!getcwd(cwd, sizeof cwd)) Copy(cwd, ".");

    // A folder the user names is taken as named, even without the data in it: start-up
    // then says which file it could not find there.
    char path[PATHS_SIZE];
    if (data_option) {
        if (data_option[0] == '/' ? Copy(path, data_option) : Join(path, cwd, data_option)) {
            Set_Folder(out->data_dir, path);
        }
    } else if (Paths_Holds_Data(cwd)) {
        Copy(out->data_dir, cwd);
    } else if (exe_path && exe_path[0] == '/' && Copy(path, exe_path)) {
        char* slash = strrchr(path, '/');
        slash[slash == path ? 1 : 0] = 0;   // the program's folder
        char installed[PATHS_SIZE];
        if (Join(installed, path, TAVRELO_BIN_TO_DATA) && Paths_Holds_Data(installed)) {
            Set_Folder(out->data_dir, installed);
        } else if (Paths_Holds_Data(path)) {
            Set_Folder(out->data_dir, path);
        }
    }
    out->data_is_working_dir = out->data_dir[0] && Same_Folder(out->data_dir, cwd);

    char config[PATHS_SIZE], state[PATHS_SIZE], folder[PATHS_SIZE];
    Xdg_Folder("XDG_CONFIG_HOME", ".config", config);
    Xdg_Folder("XDG_STATE_HOME", ".local/state", state);
    if (config[0] && Join(folder, config, "tavrelo")) Join(out->settings_path, folder, SETTINGS_NAME);
    Screenshot_Folder(config, state, out->screenshot_dir);

    if (out->data_is_working_dir) {
        Copy(out->log_path, LOG_NAME);   // exactly as the game has always opened it
        Join(out->log_shown, cwd, LOG_NAME);
        return;
    }
    if (state[0] && Join(folder, state, "tavrelo") && Join(out->log_path, folder, LOG_NAME)) {
        Copy(out->log_shown, out->log_path);
        return;
    }
    Join(out->log_path, cwd, LOG_NAME);   // no home at all: the working folder
    Copy(out->log_shown, out->log_path);
}

int Paths_Executable(char* out, int size) {
    ssize_t n = readlink("/proc/self/exe", out, (size_t)size - 1);
    if (n <= 0) {
        out[0] = 0;
        return 0;
    }
    out[n] = 0;
    return 1;
}

int Paths_Enter_Data(const ShellPaths* paths) {
    if (paths->data_is_working_dir) return 1;
    if (chdir(paths->data_dir) != 0) return 0;
    // The log's path is absolute here. A folder that cannot be made shows up as the log
    // failing to open, with its path.
    char folder[PATHS_SIZE];
    if (Copy(folder, paths->log_path) && strrchr(folder, '/')) {
        *strrchr(folder, '/') = 0;
        Platform_Make_Folders(folder, 0700);
    }
    return 1;
}

