// Where the game's data and its log are, for a game that may be started from any
// folder: the working folder when it holds the data (the game then runs exactly as it
// always has, log included), else the folder named with --data, the installed data
// folder (found from the program's own place, so a moved install still works), or the
// program's own folder.
//
// The game opens its assets by the relative names of its tables ("VEKmesh/tank2.PLG")
// and writes those names into its log, so the entry point makes the data folder the
// working folder (Paths_Enter_Data) rather than putting a prefix before every name.
// Every path the user gives is therefore made absolute here first, and the log of a
// game started elsewhere is an absolute path in the user's state folder.
#pragma once
#include <limits.h>

enum { PATHS_SIZE = PATH_MAX };

struct ShellPaths {
    char data_dir[PATHS_SIZE];    // absolute; empty when no folder holds the data
    int data_is_working_dir;      // 1: the working folder is the data folder
    char log_path[PATHS_SIZE];    // what the log is opened as: "Tavrelo.err", or absolute
    char log_shown[PATHS_SIZE];   // the log's absolute path, for messages
    // The player's settings file: $XDG_CONFIG_HOME/tavrelo/settings.ini (~/.config/...
    // when that is not set); empty when there is no home.
    char settings_path[PATHS_SIZE];
    // Where screenshots go: Tavrelo/ in the pictures folder ($XDG_PICTURES_DIR, from the
    // environment or user-dirs.dirs, when that folder exists), else tavrelo/ in the
    // state folder; empty when there is no home.
    char screenshot_dir[PATHS_SIZE];
};

// 1 when dir holds the folders VEKmesh/ and VEKsound/.
int Paths_Holds_Data(const char* dir);

// Decides the data folder and the log for this start. data_option: the folder given
// with --data (relative to the working folder), or null. exe_path: the program's own
// absolute path, or null when unknown. Reads the working folder and the environment
// (XDG_STATE_HOME, XDG_CONFIG_HOME, XDG_PICTURES_DIR, HOME) and user-dirs.dirs; changes
// nothing.
void Paths_Resolve(const char* data_option, const char* exe_path, ShellPaths* out);

// The running program's absolute path into out; 0 when it cannot be had.
int Paths_Executable(char* out, int size);

// Makes the data folder the working folder, then creates the log's folder when the log
// lives elsewhere. Returns 1, or 0 when the data folder cannot be entered (errno says
// why; nothing is created then). Does nothing when the working folder is the data folder.
int Paths_Enter_Data(const ShellPaths* paths);

