// Opening the game's input files: every asset (meshes, sounds) and the font. A path
// can name anything, and only a regular file is read as one: a named pipe would block
// the open until a writer came, a device such as /dev/zero would feed the read loops
// for ever, and a directory reads as nothing. So the file is opened without blocking,
// looked at, and refused unless it is a regular file; only then is it handed over as a
// stream, read exactly as a plain fopen stream would be.
//
// Shared by the loaders (models/, sound/) and the text renderer; no state. Also the
// making of folders for the files the program writes (the log, the settings file,
// screenshots).
#pragma once
#include <stdio.h>

enum {
    PLATFORM_FILE_OPENED = 0,        // the stream is ready
    PLATFORM_FILE_CANNOT_OPEN = 1,   // missing or not readable (errno says why)
    PLATFORM_FILE_NOT_REGULAR = 2    // a directory, a pipe, a socket or a device
};

// Opens path for reading. Returns the stream, or null with *why (when why is not null)
// set to one of the values above.
FILE* Platform_File_Open(const char* path, int* why);

// A path made absolute from the working folder (for messages, and for the names a user
// gives before the program changes its working folder). Empty for null.
void Platform_Absolute_Path(const char* path, char* out, int size);
// Makes dir and every folder above it that is missing (like mkdir -p), new ones with
// mode. Returns 1 when dir is there afterwards, 0 when it could not be made (errno).
int Platform_Make_Folders(const char* dir, int mode);
