// The player's settings file, settings.ini (where: shell/paths.h): lines of
// "key = value", read at start-up by the program's entry point, which applies them to
// the platform (the command line overrides them for one run), and written again when the
// player changes a setting in the game. A missing file means the defaults, which are the
// game as it always was. A line that cannot be read is skipped and noted for the log.
// Everything the game does not own (comments, sections, other keys, skipped lines) stays
// as it was when the file is rewritten; the keys the game knows get their values in
// place, and those the file lacks are added at its end.
//
// Fixed sizes: the file is kept whole in the record, so a larger one is not read (the
// defaults apply) and never rewritten.
#pragma once
#include <stdio.h>

#include "platform/settings_control.h"

enum {
    SETTINGS_MAX_BYTES = 16384,
    SETTINGS_NOTES_SIZE = 2048
};

struct ShellSettings {
    int fullscreen = 1;   // start full screen (1) or in a 1024 x 768 window (0)
    PlatformSettings platform;
    // The file as read (or as last written), which a rewrite goes through line by line.
    char text[SETTINGS_MAX_BYTES];
    int text_length = 0;
    int rewritable = 1;   // 0: the file could not be kept whole; it is left alone
    // What the log should say about the file: lines, each beginning with a newline.
    char notes[SETTINGS_NOTES_SIZE] = "";
};

// The settings of the text (length bytes; name: the file, for the notes) over the
// defaults. Keeps the text for rewriting when it fits.
void Settings_Parse(const char* text, int length, const char* name, ShellSettings* out);

// Reads the file at path into out: 1 when read, 0 when it is missing, unreadable or too
// large (the defaults apply; the last two are noted and leave the file alone).
int Settings_Read(const char* path, ShellSettings* out);

// A setting the player changed in the game (PLATFORM_SETTING_*), kept for the next write.
void Settings_Change(ShellSettings* settings, int setting, int value);

// The file's new text into out (size bytes): the old one with the known keys' values,
// or a new file listing every key. Its length, or -1 when it would not fit (in out or in
// SETTINGS_MAX_BYTES).
int Settings_Format(const ShellSettings* settings, char* out, int size);

// Writes the file (its folder made when missing) through a temporary file renamed over
// it. 1 when written; 0 when not (errno says why; EFBIG for a file left alone).
int Settings_Write(const char* path, ShellSettings* settings);

// The keys, their values and defaults, for --help.
void Settings_Print_Keys(FILE* out);
