// Sound effects: the slot table, our RIFF/WAVE reader, play/stop/status and the mixer
// that turns the playing slots into one 8-bit mono stream at 11025 Hz.
//
// Two kinds of output, chosen when the device opens:
//   real   - the platform's audio thread pulls Sound_Mix; every change to a voice is
//            made between Platform_Audio_Lock and Platform_Audio_Unlock;
//   silent - no device could be opened; the voices are moved on by the time that has
//            passed on the game's clock (Clock_Now, so that a recording holds those
//            readings too) whenever a Sound_* call looks at them, so a once-played
//            sound still ends when it would have been heard to end.
#include "sound/sound.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "display/display.h"
#include "platform/files.h"
#include "platform/platform.h"

SoundSlot sound_slots[SOUND_SLOT_COUNT];
SoundBuffer sound_buffers[SOUND_SLOT_COUNT];
SoundDevice sound_device = {0, 0, 0, 0, 0};

namespace {

int status_on_clock = 0;   // the choice Sound_Keep_Status_On_Clock made for the next open

enum { MIX_CHUNK = 512 };
int mix_acc[MIX_CHUNK];   // one chunk of the mix, as signed sums around 0

int Valid_Id(int id) { return id >= 0 && id < SOUND_SLOT_COUNT; }

// ---- Voices ------------------------------------------------------------------------

// Moves a playing voice on by n samples without producing them (the silent output).
void Advance_Voice(SoundBuffer* b, uint64_t n) {
    uint64_t left = (uint64_t)(b->length - b->position);
    if (n < left) {
        b->position += (int)n;
    } else if (b->looping) {
        b->position = (int)(((uint64_t)b->position + n) % (uint64_t)b->length);
    } else {
        b->playing = 0;
        b->position = 0;
    }
}

// Silent output: catch the voices up with the clock. Called once at the top of every
// public call that starts, stops, frees or queries a sound.
void Advance_Silent() {
    if (!sound_device.open || (sound_device.real && !sound_device.clock_status)) return;
    uint32_t now = Clock_Now();
    uint64_t owed = (uint64_t)(uint32_t)(now - sound_device.last_ticks) * PLATFORM_AUDIO_RATE +
                    sound_device.carry;
    sound_device.last_ticks = now;
    sound_device.carry = (uint32_t)(owed % 1000);
    uint64_t n = owed / 1000;
    if (n == 0) return;
    for (int i = 0; i < SOUND_SLOT_COUNT; i++) {
        SoundBuffer* b = sound_slots[i].buffer;
        if (b && b->playing && b->samples) Advance_Voice(b, n);
    }
}

void Stop_Slot(int id) {
    SoundBuffer* b = sound_slots[id].buffer;
    if (!b) return;
    Platform_Audio_Lock();
    b->playing = 0;
    b->looping = 0;
    b->position = 0;
    b->mix_playing = 0;
    b->mix_position = 0;
    Platform_Audio_Unlock();
}

// Gives the samples back; the record stays in the pool, silent and empty.
void Release_Buffer(SoundBuffer* b) {
    Platform_Audio_Lock();
    unsigned char* samples = b->samples;
    b->samples = nullptr;
    b->length = 0;
    b->position = 0;
    b->playing = 0;
    b->looping = 0;
    b->mix_playing = 0;
    b->mix_position = 0;
    Platform_Audio_Unlock();
    free(samples);
}

void Free_Slot(int id) {
    Stop_Slot(id);
    SoundBuffer* b = sound_slots[id].buffer;
    if (!b) return;
    Release_Buffer(b);
    Platform_Audio_Lock();
    sound_slots[id].buffer = nullptr;
    Platform_Audio_Unlock();
    sound_slots[id].slot_state = SOUND_SLOT_FREE;
}

// ---- RIFF/WAVE reading --------------------------------------------------------------

uint32_t Le32(const unsigned char* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
int Le16(const unsigned char* p) { return p[0] | p[1] << 8; }

struct RiffChunk {
    long data_offset;   // first byte after the chunk's header (for RIFF: its form type)
    uint32_t size;      // declared data size
};

enum { CHUNK_FOUND = 1, CHUNK_NOT_FOUND = 0, CHUNK_TOO_MANY = -1 };

// Searches the chunks from the current position up to end (exclusive; -1: the end of
// the file) for one with the identifier id and, when form is given, that form type.
// Chunks that do not match are stepped over with their pad byte; every header read
// counts against *budget. On success the file stands at the chunk's data (for RIFF:
// after its form type).
int Find_Chunk(FILE* f, const char* id, const char* form, long end, RiffChunk* out, int* budget) {
    for (;;) {
        long at = ftell(f);
        if (at < 0 || (end >= 0 && at + 8 > end)) return CHUNK_NOT_FOUND;
        if (*budget <= 0) return CHUNK_TOO_MANY;
        --*budget;
        unsigned char head[8];
        if (fread(head, 1, 8, f) != 8) return CHUNK_NOT_FOUND;
        uint32_t size = Le32(head + 4);
        if (memcmp(head, id, 4) == 0) {
            if (!form) {
                out->data_offset = at + 8;
                out->size = size;
                return CHUNK_FOUND;
            }
            unsigned char type[4];
            if (fread(type, 1, 4, f) != 4) return CHUNK_NOT_FOUND;
            if (memcmp(type, form, 4) == 0) {
                out->data_offset = at + 8;
                out->size = size;
                return CHUNK_FOUND;
            }
        }
        long next = at + 8 + (long)size + (long)(size & 1);
        if (fseek(f, next, SEEK_SET) != 0) return CHUNK_NOT_FOUND;
    }
}

// Words a chunk search's failure in the refusal: what was missing, or the chunk budget.
void Chunk_Reason(int found, const char* missing, char* reason, int size) {
    if (found == CHUNK_TOO_MANY) {
        snprintf(reason, (size_t)size, "%s among its first %d chunks", missing, SOUND_WAV_MAX_CHUNKS);
    } else {
        snprintf(reason, (size_t)size, "%s", missing);
    }
}

// Reads the data chunk's samples of a PCM WAVE file. Returns 1 with a malloc'd block
// (null when the chunk holds no bytes), its length and the recorded sample rate, or 0
// with the reason for refusing the file in reason.
int Read_Wav(FILE* f, unsigned char** samples, int* length, int* rate, char* reason, int reason_size) {
    if (fseek(f, 0, SEEK_END) != 0) {
        snprintf(reason, (size_t)reason_size, "cannot be read");
        return 0;
    }
    long file_end = ftell(f);
    if (file_end < 0 || fseek(f, 0, SEEK_SET) != 0) {
        snprintf(reason, (size_t)reason_size, "cannot be read");
        return 0;
    }
    if (file_end > (long)SOUND_WAV_MAX_FILE_BYTES) {
        snprintf(reason, (size_t)reason_size, "%ld bytes, far more than the largest sound (%d bytes)",
                 file_end, SOUND_WAV_MAX_BYTES);
        return 0;
    }

    int budget = SOUND_WAV_MAX_CHUNKS;
    RiffChunk riff, fmt, data;
    int found = Find_Chunk(f, "RIFF", "WAVE", -1, &riff, &budget);
    if (found != CHUNK_FOUND) {
        Chunk_Reason(found, "not RIFF/WAVE", reason, reason_size);
        return 0;
    }
    long riff_end = riff.data_offset + (long)riff.size;
    found = Find_Chunk(f, "fmt ", nullptr, riff_end, &fmt, &budget);
    if (found != CHUNK_FOUND) {
        Chunk_Reason(found, "no format chunk", reason, reason_size);
        return 0;
    }
    // Always 18 bytes: a 16-byte format chunk lends the two bytes after it, unused.
    unsigned char format[18];
    if (fread(format, 1, 18, f) != 18) {
        snprintf(reason, (size_t)reason_size, "format chunk cut short");
        return 0;
    }
    if (Le16(format) != 1) {   // PCM only
        snprintf(reason, (size_t)reason_size, "format tag %d, not 1 (PCM)", Le16(format));
        return 0;
    }
    long after_fmt = fmt.data_offset + (long)fmt.size + (long)(fmt.size & 1);
    found = fseek(f, after_fmt, SEEK_SET) == 0 ? Find_Chunk(f, "data", nullptr, riff_end, &data, &budget)
                                               : CHUNK_NOT_FOUND;
    if (found != CHUNK_FOUND) {
        Chunk_Reason(found, "no data chunk", reason, reason_size);
        return 0;
    }
    if (data.size > (uint32_t)SOUND_WAV_MAX_BYTES) {
        snprintf(reason, (size_t)reason_size, "declared data size %u bytes, beyond the largest sound (%d bytes)",
                 (unsigned)data.size, SOUND_WAV_MAX_BYTES);
        return 0;
    }

    // A data chunk that declares more than the file holds plays what is there.
    long there = file_end - data.data_offset;
    if (there < 0) there = 0;
    long want = (long)data.size < there ? (long)data.size : there;
    if (fseek(f, data.data_offset, SEEK_SET) != 0) {
        snprintf(reason, (size_t)reason_size, "cannot be read");
        return 0;
    }

    unsigned char* block = nullptr;
    if (want > 0) {
        block = (unsigned char*)malloc((size_t)want);
        if (!block) {
            snprintf(reason, (size_t)reason_size, "no memory for its %ld bytes", want);
            return 0;
        }
        want = (long)fread(block, 1, (size_t)want, f);
    }
    *samples = block;
    *length = (int)want;
    *rate = (int)Le32(format + 4);
    return 1;
}

}  // namespace

// ---- Device and table --------------------------------------------------------------

int Sound_Open() {
    if (!sound_device.open) {
        // The first open (or the first after Sound_Close): an empty table, then the
        // output. No audio device is not a failure: the silent output takes its place.
        memset(sound_slots, 0, sizeof sound_slots);
        memset(sound_buffers, 0, sizeof sound_buffers);
        sound_device.real = Platform_Audio_Open(Sound_Mix) == 1;
        sound_device.clock_status = status_on_clock;
        sound_device.open = 1;
        sound_device.last_ticks = Clock_Now();
        sound_device.carry = 0;
    }
    for (int i = 0; i < SOUND_SLOT_COUNT; i++) {
        SoundSlot* s = &sound_slots[i];
        if (s->buffer) {
            Stop_Slot(i);
            Release_Buffer(s->buffer);
        }
        Platform_Audio_Lock();
        memset(s, 0, sizeof *s);
        Platform_Audio_Unlock();
        s->slot_state = SOUND_SLOT_FREE;
        s->slot_id = i;
    }
    return 1;
}

namespace {

// The slot a load fills: the lowest free one, or -1 when the table is full.
int Lowest_Free_Slot() {
    for (int i = 0; i < SOUND_SLOT_COUNT; i++) {
        if (sound_slots[i].slot_state == SOUND_SLOT_FREE) return i;
    }
    return -1;
}

}  // namespace

int Sound_Load_Wav(const char* path, int control_flags) {
    if (Lowest_Free_Slot() < 0) return -1;   // a full table opens no file
    int why = PLATFORM_FILE_OPENED;
    FILE* f = Platform_File_Open(path, &why);
    if (!f) {
        if (why == PLATFORM_FILE_NOT_REGULAR) {
            Log_Write("\nWAV file %s refused: not a regular file.", path);
        } else {
            Log_Write("\nCouldn't open WAV file %s.", path ? path : "(null)");
        }
        return -1;
    }
    return Sound_Load_Wav_Stream(f, path, control_flags);
}

int Sound_Load_Wav_Stream(FILE* stream, const char* name, int control_flags) {
    (void)control_flags;   // volume, pan and frequency control are never used
    int id = Lowest_Free_Slot();
    if (id < 0 || !stream) {
        if (stream) fclose(stream);
        return -1;
    }
    unsigned char* samples = nullptr;
    int length = 0, rate = 0;
    char reason[128];
    int read = Read_Wav(stream, &samples, &length, &rate, reason, (int)sizeof reason);
    fclose(stream);
    if (!read) {
        Log_Write("\nWAV file %s refused: %s.", name, reason);
        return -1;
    }

    SoundSlot* s = &sound_slots[id];
    s->rate = rate;
    s->size = length;
    s->slot_state = SOUND_SLOT_LOADED;

    // An empty buffer cannot be made, nor any buffer without a device: the slot stays
    // loaded but silent, and is not handed out again until the next Sound_Open.
    if (!sound_device.open || length == 0) {
        Log_Write("\nWAV file %s refused: %s.", name, length == 0 ? "no samples" : "no sound device");
        free(samples);
        return -1;
    }
    SoundBuffer* b = &sound_buffers[id];
    Platform_Audio_Lock();
    b->samples = samples;
    b->length = length;
    b->position = 0;
    b->playing = 0;
    b->looping = 0;
    s->buffer = b;
    Platform_Audio_Unlock();
    return id;
}

void Sound_Keep_Status_On_Clock(int on) { status_on_clock = on ? 1 : 0; }

static SoundObserver sound_observer = nullptr;

void Sound_Set_Observer(SoundObserver observer) { sound_observer = observer; }

int Sound_Play(int id, int play_flags, int volume, int frequency, int pan) {
    (void)volume;
    (void)frequency;
    (void)pan;
    if (sound_observer) sound_observer(SOUND_OBSERVED_PLAY, id, play_flags);
    if (!Valid_Id(id) || !sound_slots[id].buffer) return 1;
    Advance_Silent();
    SoundBuffer* b = sound_slots[id].buffer;
    if (!b->samples) return 0;   // released by Sound_Close
    Platform_Audio_Lock();
    b->position = 0;   // playing a playing sound starts it again
    b->looping = (play_flags & SOUND_PLAY_LOOPING) ? 1 : 0;
    b->playing = 1;
    b->mix_position = 0;
    b->mix_playing = 1;
    b->unheard = 1;
    Platform_Audio_Unlock();
    return 1;
}

int Sound_Stop(int id) {
    if (sound_observer) sound_observer(SOUND_OBSERVED_STOP, id, 0);
    if (!Valid_Id(id)) return 1;
    Advance_Silent();
    Stop_Slot(id);
    return 1;
}

int Sound_Stop_All() {
    Advance_Silent();
    for (int i = 0; i < SOUND_SLOT_COUNT; i++) Stop_Slot(i);
    return 1;
}

int Sound_Free(int id) {
    if (!Valid_Id(id)) return 1;
    Advance_Silent();
    Free_Slot(id);
    return 1;
}

int Sound_Free_All() {
    Advance_Silent();
    for (int i = 0; i < SOUND_SLOT_COUNT; i++) Free_Slot(i);
    return 1;
}

int Sound_Status(int id) {
    if (!Valid_Id(id) || !sound_slots[id].buffer) return -1;
    Advance_Silent();
    SoundBuffer* b = sound_slots[id].buffer;
    Platform_Audio_Lock();
    int status = 0;
    if (b->playing) status = SOUND_STATUS_PLAYING | (b->looping ? SOUND_STATUS_LOOPING : 0);
    Platform_Audio_Unlock();
    return status;
}

int Sound_Close() {
    Sound_Stop_All();
    // The slots keep their entries; only the buffers behind them are given back.
    for (int i = 0; i < SOUND_SLOT_COUNT; i++) {
        if (sound_slots[i].buffer) Release_Buffer(sound_slots[i].buffer);
    }
    if (sound_device.open) {
        if (sound_device.real) Platform_Audio_Close();
        sound_device.open = 0;
        sound_device.real = 0;
    }
    return 1;
}

// ---- Mixer -------------------------------------------------------------------------

int Sound_Mix(unsigned char* out, int count) {
    // The master volume scales the finished mix on its way out; at full level the
    // output is the mix itself, sample for sample.
    const int gain = Platform_Audio_Gain();
    int began = 0;
    for (SoundBuffer& b : sound_buffers) {
        if (b.unheard && (sound_device.clock_status ? b.mix_playing : b.playing)) began++;
        b.unheard = 0;
    }
    while (count > 0) {
        int n = count < MIX_CHUNK ? count : MIX_CHUNK;
        memset(mix_acc, 0, (size_t)n * sizeof mix_acc[0]);
        // The voices' own place, or the mixer's while the status follows the clock.
        const int own = sound_device.clock_status;
        for (int i = 0; i < SOUND_SLOT_COUNT; i++) {
            SoundBuffer* b = sound_slots[i].buffer;
            if (!b || !b->samples) continue;
            int& playing = own ? b->mix_playing : b->playing;
            int& position = own ? b->mix_position : b->position;
            int done = 0;
            while (done < n && playing) {
                int run = b->length - position;
                if (run > n - done) run = n - done;
                const unsigned char* src = b->samples + position;
                int* acc = mix_acc + done;
                for (int k = run; k > 0; k--) *acc++ += *src++ - 128;
                position += run;
                done += run;
                if (position >= b->length) {
                    position = 0;
                    if (!b->looping) playing = 0;
                }
            }
        }
        const int* acc = mix_acc;
        if (gain == PLATFORM_AUDIO_FULL_GAIN) {
            for (int k = n; k > 0; k--) {
                int v = *acc++ + 128;
                *out++ = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        } else {
            for (int k = n; k > 0; k--) {
                int v = *acc++;
                v = v < -128 ? -128 : v > 127 ? 127 : v;
                *out++ = (unsigned char)(128 + v * gain / PLATFORM_AUDIO_FULL_GAIN);
            }
        }
        count -= n;
    }
    return began;
}
