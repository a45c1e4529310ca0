// Recordings of live play: every keyboard poll and every clock reading the game takes,
// in order, written as the game runs, and handed back in the same order on playback, so
// that the played-back game takes exactly the same course (its random seeds, its waits,
// its sound's ends all come from those readings).
//
// Owns: the one recording being written or played back.
//
// The file is text, one line per reading:
//   Tavrelo recording 1          the format's first line, exactly
//   version 1.0.0                the game that wrote it; another game's is refused
//   pixel-format 16              the display's pixel format (15: 5.5.5, 16: 5.6.5)
//   t 5                          a clock reading, in ms after the previous one (the first
//                                after 0), modulo 2^32
//   k 1 200                      a keyboard poll: the PC set-1 scan codes down, ascending
//   k                            a keyboard poll with no key down
//   x                            a keyboard poll that failed (the snapshot stayed as it was)
//   f                            the window lost the focus (the game pauses as with P); only
//                                a loss is written, where the game asked and learnt of it
// Each poll is flushed as it is written, so a recording cut short by a crash or a closed
// window ends at a whole line and plays back up to its last poll. A line that is cut
// short or does not read as above is refused, with its byte offset.
#pragma once
#include <stdint.h>

enum {
    RECORDING_NONE = 0,
    RECORDING_WRITING = 1,
    RECORDING_PLAYING = 2
};

// Which way the recording runs now, RECORDING_*.
int Recording_Mode();

// Starts writing path (truncated); the header is written with the first reading, when
// the display's pixel format is known. 1 done; 0 with the reason in error.
int Recording_Start(const char* path, const char* version, char* error, int error_size);

// Loads a whole recording for playback and checks it. 1 done; 0 with the reason (naming
// the byte offset of a bad or cut-short line) in error. paced: readings are handed back
// no sooner than their recorded time after the first (the game shown at its pace); 0 as
// fast as the game asks (the replay tool).
int Playback_Start(const char* path, const char* version, int paced, char* error, int error_size);

// The same from a recording already in memory (size bytes of text).
int Playback_Load(const char* text, long size, const char* version, int paced, char* error, int error_size);

// The check alone of a recording in memory: 1 well formed, with its pixel format and
// counts; 0 with the reason in error.
struct RecordingInfo {
    int pixel_format;
    int polls;      // keyboard polls
    int readings;   // clock readings
    int focus_losses;
};
int Recording_Parse(const char* text, long size, const char* version, RecordingInfo* info,
                    char* error, int error_size);

// The pixel format a loaded playback was recorded in (0 without one).
int Playback_Pixel_Format();

// 1 once the playback has handed back its last reading (the game then ends as when a
// demo runs out) or was ended.
int Playback_Finished();
// 1 while a paced playback (the game shown at its recorded pace) runs.
int Playback_Paced();
// Ends a playback where it stands (the player pressed Esc): the game then ends.
void Playback_End();
// Why the playback ended before its recording's end ("" when it did not): the game took
// another course than the recorded one, or the display's pixel format differs.
const char* Playback_Problem();

// Ends writing or playback; the file is closed. Also at exit.
void Recording_Stop();

// For the clock and the keyboard: the game's clock reading (recorded when writing, the
// next recorded one when playing back, else the platform's); and a keyboard poll
// (recorded, or the next recorded one; returns the poll's result as
// Platform_Keyboard_Read does).
uint32_t Recording_Clock_Reading();
int Recording_Keyboard_Poll(unsigned char state[256]);
// And the game's question whether the window lost the focus (Platform_Focus_Lost):
// recorded when it was, and answered yes on playback exactly where it was.
int Recording_Focus_Lost();
