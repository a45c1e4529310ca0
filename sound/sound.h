// Sound: the 256 sound slots with WAV loading, play-once and looping playback, stop
// with rewind and status, mixed by our own mixer into the platform's 8-bit mono
// 11025 Hz output (or kept in time silently when there is no device); and the music
// device, which the game opens and closes but never plays.
//
// Owns: the slot table, the pool of buffers (the mixer's voices), the sound device,
// the music slot table and current_music.
#pragma once
#include <stdint.h>
#include <stdio.h>

enum { SOUND_SLOT_COUNT = 256 };

enum {
    SOUND_SLOT_FREE = 0,
    SOUND_SLOT_LOADED = 1
};

enum {
    SOUND_STATUS_PLAYING = 1,
    SOUND_STATUS_BUFFERLOST = 2,
    SOUND_STATUS_LOOPING = 4
};

enum {
    SOUND_PLAY_ONCE = 0,
    SOUND_PLAY_LOOPING = 1
};

// A loaded sound's samples, played as 8-bit unsigned mono at 11025 Hz. The buffers are
// the mixer's voices: a fixed pool, one record per slot, whose samples are allocated
// when the sound loads and freed when it is released. A released record keeps its
// place in the pool (samples null), so a stale handle never points at freed memory.
struct SoundBuffer {
    unsigned char* samples;
    int length;       // samples
    int position;     // next sample to play
    int playing;      // 1 while sounding
    int looping;      // 1 when it repeats until stopped
    // With the status kept on the clock (below), the mixer's own place in the sound: the
    // device plays on from here while position and playing follow the clock.
    int mix_position;
    int mix_playing;
    int unheard;      // 1 from a play until the mixer first takes its samples
};

extern SoundBuffer sound_buffers[SOUND_SLOT_COUNT];   // the pool behind SoundSlot.buffer, by slot

struct SoundSlot {
    SoundBuffer* buffer;   // null when the slot has no sound
    int slot_state;
    int rate;              // samples per second from the file (informational)
    int size;              // bytes of sample data
    int slot_id;
};

extern SoundSlot sound_slots[SOUND_SLOT_COUNT];

// The output the slots play into, opened by the first Sound_Open (and again by a
// Sound_Open after Sound_Close), released by Sound_Close.
struct SoundDevice {
    int open;              // 1 while sounds can be created
    int real;              // 1: the platform pulls Sound_Mix on its own thread;
                           // 0: silent output, voices advanced on the game's clock
    int clock_status;      // 1: the status follows the game's clock, also with a device
    uint32_t last_ticks;   // silent output: tick of the last advance
    uint32_t carry;        // silent output: sample time owed below one sample, in 1/1000
};
extern SoundDevice sound_device;

// Before Sound_Open: 1 keeps every sound's status on the game's clock readings (Clock_Now),
// as the silent output does, even when a device plays the sounds. A recording of live play
// then holds everything the status depends on, and its playback finds each sound ending
// exactly when it did live (a device's buffering may let the last 20 ms or so be heard
// after the status cleared). 0, the default: the status follows the device.
void Sound_Keep_Status_On_Clock(int on);

// Largest data chunk Sound_Load_Wav accepts (about 25 minutes at 11025 Hz); a larger
// declared size is refused before anything is allocated. A file may hold other chunks
// beside its samples, but one more than twice that size is refused before its chunks
// are walked, and the walk reads at most SOUND_WAV_MAX_CHUNKS chunk headers in all
// (a sound file has a handful; a file of zero bytes reads as endless empty chunks).
enum {
    SOUND_WAV_MAX_BYTES = 16 * 1024 * 1024,
    SOUND_WAV_MAX_FILE_BYTES = 2 * SOUND_WAV_MAX_BYTES,
    SOUND_WAV_MAX_CHUNKS = 64
};

int Sound_Open();
int Sound_Load_Wav(const char* path, int control_flags);
// Sound_Load_Wav on a stream already open (a file, or bytes in memory), named `name` in
// the log; Sound_Load_Wav opens the file (a regular file only) and hands it here. The
// stream is taken over and closed before the call returns.
int Sound_Load_Wav_Stream(FILE* stream, const char* name, int control_flags);
int Sound_Play(int id, int play_flags, int volume, int frequency, int pan);
int Sound_Stop(int id);
int Sound_Stop_All();
int Sound_Free(int id);
int Sound_Free_All();
int Sound_Status(int id);
int Sound_Close();

// The mixer: fills count samples from every playing voice (unsigned 8-bit around 128,
// summed and clamped, then scaled by the platform's output level) and moves the voices
// on. The platform's audio thread calls it while it holds Platform_Audio_Lock. Returns
// how many voices began in these samples (played since the mixer last ran).
int Sound_Mix(unsigned char* out, int count);

// Tools that record a run (the replay tool) watch every Sound_Play and Sound_Stop call
// the game makes, whatever the slot. Null: nobody watches.
enum {
    SOUND_OBSERVED_PLAY = 1,
    SOUND_OBSERVED_STOP = 2
};
typedef void (*SoundObserver)(int call, int id, int play_flags);
void Sound_Set_Observer(SoundObserver observer);

// ---- Music device --------------------------------------------------------------
enum { MUSIC_SLOT_COUNT = 64 };

struct MusicSlot {
    void* segment;
    void* segment_state;
    int slot_id;
    int slot_state;   // 0 empty, 1 loaded, 2 playing, 3 stopped
};

extern MusicSlot music_slots[MUSIC_SLOT_COUNT];
extern int current_music;

int Music_Open();
int Music_Unload_All();
int Music_Close();
