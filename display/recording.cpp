// Writing and playing back recordings of live play (the format is in recording.h).
#include "display/recording.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "display/display.h"
#include "display/pixel.h"
#include "platform/platform.h"

namespace {

// Turns live input into a text file and back: while writing, each clock reading, keyboard poll and
// noticed focus loss is passed on from the platform and appended as one line. For playback the
// whole text is first parsed into parallel event arrays, and the same three entry points then
// serve events from a cursor instead of asking the platform. One static record holds the mode, the
// open file and the arrays, so writing and playing exclude each other, and starting either first
// stops what ran before. A request that does not match the next event ends the playback by asking
// the platform to quit.
const char RECORDING_FIRST_LINE[] = "Tavrelo recording 1";

// Kinds exist only in memory; in the file the same events are the letters t, k, x and f.
enum { EVENT_READING = 0, EVENT_POLL = 1, EVENT_FAILED_POLL = 2, EVENT_FOCUS_LOST = 3 };

struct Recording {
    int mode;
    // Writing.
    FILE* out;
    char version[64];
    int header_written;
    // Tick value of the last clock line written; the next line stores only the difference from it.
    uint32_t last_written;
    // Playing back: the events in order; a reading's value, or a poll's first key in keys
    // (its count in the byte before).
    unsigned char* kinds;
    // Filled for readings and successful polls only; the entries of failed polls and focus losses
    // stay unset and must not be read.
    uint32_t* values;
    unsigned char* keys;
    long event_count;
    // Index of the next event to hand back; it moves only when a request matches the event's kind.
    long next;
    int pixel_format;
    int paced;
    int finished;
    int started_pacing;
    // The two starting points of a paced playback: the first reading's recorded time and the
    // platform's ticks when it was handed back.
    uint32_t first_recorded, first_real;
    uint32_t last_reading;
    int format_checked;
    char problem[160];   // why a playback ended before its end, for the player
};

Recording rec = {};

// Resetting the pointers and the count lets this run repeatedly, and leaves no index that could
// reach into freed arrays.
void Free_Playback() {
    free(rec.kinds);
    free(rec.values);
    free(rec.keys);
    rec.kinds = nullptr;
    rec.values = nullptr;
    rec.keys = nullptr;
    rec.event_count = 0;
    rec.next = 0;
}

void Set_Error(char* error, int size, const char* format, long a, const char* b) {
    // The arguments go in as number, then string. A message that shows the string first needs
    // positional conversions, as the version refusal in Parse does.
    if (error && size > 0) snprintf(error, (size_t)size, format, a, b ? b : "");
}

// Reads an unsigned decimal number of at most max from [p, end); advances p.
int Read_Number(const char** p, const char* end, unsigned long max, unsigned long* value) {
    // Works on a copy of the position, so a failed read leaves both *p and *value as they were. A
    // sign or blank in front is refused; leading zeros are accepted.
    const char* s = *p;
    if (s >= end || *s < '0' || *s > '9') return 0;
    unsigned long v = 0;
    while (s < end && *s >= '0' && *s <= '9') {
        v = v * 10 + (unsigned long)(*s - '0');
        if (v > max) return 0;
        s++;
    }
    *p = s;
    *value = v;
    return 1;
}

// The parse shared by the loader and its check. When kinds is given, the events are
// stored there (each array holds at least one entry per line of the text).
int Parse(const char* text, long size, const char* version, RecordingInfo* info, unsigned char* kinds,
          uint32_t* values, unsigned char* keys, char* error, int error_size) {
    // Counts are gathered here and reach info only on success. The arrays, however, may be partly
    // filled when a later line is refused, so the caller has to discard them.
    RecordingInfo found = {0, 0, 0, 0};
    const char* p = text;
    const char* end = text + size;
    long line_number = 0;
    long key_bytes = 0;
    long events = 0;
    // Running sum of the deltas: "t 5" then "t 3" store 5 and 8. Being 32 bits wide it wraps just
    // as the writer's subtraction does, so the original tick values come back.
    uint32_t clock = 0;
    while (p < end) {
        const char* line = p;
        const char* eol = (const char*)memchr(p, '\n', (size_t)(end - p));
        long offset = (long)(line - text);
        // Even a last line whose content looks complete is refused without its newline, since "t
        // 12" could be the start of "t 125".
        if (!eol) {
            Set_Error(error, error_size, "cut short at byte %ld (a line without its end)", offset, nullptr);
            return 0;
        }
        p = eol + 1;
        line_number++;
        if (line_number == 1) {
            if ((size_t)(eol - line) != strlen(RECORDING_FIRST_LINE) ||
                memcmp(line, RECORDING_FIRST_LINE, (size_t)(eol - line)) != 0) {
                Set_Error(error, error_size, "not a recording of this game (byte %ld)", offset, nullptr);
                return 0;
            }
            continue;
        }
        if (line_number == 2) {
            const char* v = line + 8;
            if (eol - line < 8 || memcmp(line, "version ", 8) != 0) {
                Set_Error(error, error_size, "no version line at byte %ld", offset, nullptr);
                return 0;
            }
            size_t n = (size_t)(eol - v);
            if (!version || strlen(version) != n || memcmp(v, version, n) != 0) {
                char written[64];
                // The text has no terminator after the version, so the precision bounds the copy;
                // 40 bytes also keep the message short.
                snprintf(written, sizeof written, "%.*s", (int)(n < 40 ? n : 40), v);
                Set_Error(error, error_size, "recorded by another version of the game (%2$s), refused (byte %1$ld)",
                          offset, written);
                return 0;
            }
            continue;
        }
        if (line_number == 3) {
            const char* q = line + 13;
            unsigned long format = 0;
            if (eol - line < 13 || memcmp(line, "pixel-format ", 13) != 0 || !Read_Number(&q, eol, 16, &format) ||
                q != eol || (format != PIXEL_FORMAT_555 && format != PIXEL_FORMAT_565)) {
                Set_Error(error, error_size, "no pixel format line at byte %ld", offset, nullptr);
                return 0;
            }
            found.pixel_format = (int)format;
            continue;
        }
        // On an empty line this already points past the newline, which is why each branch tests
        // line < eol before it looks at q.
        const char* q = line + 1;
        if (line < eol && *line == 't' && q < eol && *q == ' ') {
            q++;
            unsigned long delta = 0;
            if (!Read_Number(&q, eol, 0xFFFFFFFFul, &delta) || q != eol) {
                Set_Error(error, error_size, "bad clock reading at byte %ld", offset, nullptr);
                return 0;
            }
            clock += (uint32_t)delta;
            if (kinds) {
                kinds[events] = EVENT_READING;
                values[events] = clock;
            }
            events++;
            found.readings++;
        } else if (line < eol && *line == 'x' && q == eol) {
            if (kinds) kinds[events] = EVENT_FAILED_POLL;
            events++;
            found.polls++;
        } else if (line < eol && *line == 'f' && q == eol) {
            if (kinds) kinds[events] = EVENT_FOCUS_LOST;
            events++;
            found.focus_losses++;
        } else if (line < eol && *line == 'k') {
            // Reserves the count byte ahead of the keys, as the count is known only at the line's
            // end. "k 1 200" stores 2, 1, 200, and the event's value is the index of the 2.
            long count_at = key_bytes++;
            int count = 0;
            unsigned long previous = 0;
            while (q < eol) {
                unsigned long code = 0;
                if (*q != ' ') break;
                q++;
                // Strictly ascending codes from 1 to 255 rule out duplicates and limit a poll to
                // 255 keys, so the count fits its byte.
                if (!Read_Number(&q, eol, 255, &code) || code == 0 || (count > 0 && code <= previous)) {
                    Set_Error(error, error_size, "bad keyboard poll at byte %ld", offset, nullptr);
                    return 0;
                }
                if (keys) keys[key_bytes] = (unsigned char)code;
                key_bytes++;
                count++;
                previous = code;
            }
            if (q != eol) {
                Set_Error(error, error_size, "bad keyboard poll at byte %ld", offset, nullptr);
                return 0;
            }
            if (keys) keys[count_at] = (unsigned char)count;
            if (kinds) {
                kinds[events] = EVENT_POLL;
                values[events] = (uint32_t)count_at;
            }
            events++;
            found.polls++;
        } else {
            Set_Error(error, error_size, "unknown line at byte %ld", offset, nullptr);
            return 0;
        }
    }
    // Catches empty text as well, where the loop never ran. Three header lines without events are
    // a valid recording.
    if (line_number < 3) {
        Set_Error(error, error_size, "cut short at byte %ld (no header)", (long)size, nullptr);
        return 0;
    }
    if (info) *info = found;
    return 1;
}

void Write_Header() {
    // Every event writer checks header_written before its own line, because Parse accepts the
    // header only as the first three lines. A recording stopped before its first event leaves an
    // empty file.
    fprintf(rec.out, "%s\nversion %s\npixel-format %d\n", RECORDING_FIRST_LINE, rec.version, pixel_format);
    rec.header_written = 1;
}

// Playback ran out, or the game left the recorded course: the run ends where it stands.
void Finish_Playback() {
    // The quit is asked for once per playback, however many requests arrive after the end.
    if (!rec.finished) Platform_Request_Quit();
    rec.finished = 1;
}

// The game asked for something else than the recording holds next (another game, or a
// recording edited by hand), or the recording is over: the playback ends, and in the
// first case says why. Nothing is misplayed.
void Left_The_Course(const char* asked) {
    // The first reason is kept. Running out of events sets none, so an ordinary end leaves the
    // problem text empty. The number shown counts events of all kinds from 1.
    if (!rec.finished && !rec.problem[0] && rec.next < rec.event_count) {
        snprintf(rec.problem, sizeof rec.problem,
                 "the game asked for a %s where the recording holds something else (at its reading %ld); "
                 "the playback ended there",
                 asked, rec.next + 1);
    }
    Finish_Playback();
}

// Once the display is open: a recording shows only in the pixel format it was made in.
void Check_Format() {
    // Tested once per playback, at the first clock reading or keyboard poll. A mismatch sets
    // finished, so callers must look at that flag after this call, not before.
    if (rec.format_checked) return;
    rec.format_checked = 1;
    if (pixel_format != rec.pixel_format) {
        snprintf(rec.problem, sizeof rec.problem,
                 "the recording was made in pixel format %d and this display shows %d; it cannot be shown",
                 rec.pixel_format, pixel_format);
        Finish_Playback();
    }
}

// A paced playback hands a reading back no sooner than its time after the first.
void Keep_Pace(uint32_t recorded) {
    if (!rec.paced) return;
    // The first reading is handed back at once and only sets the starting points for the later
    // ones.
    if (!rec.started_pacing) {
        rec.started_pacing = 1;
        rec.first_recorded = recorded;
        rec.first_real = Platform_Ticks();
        return;
    }
    // Unsigned differences stay right across a wrap of either clock. With a first reading of 1000,
    // one of 1016 is due at 16; if 4 have really passed, 12 remain, slept as 5, 5 and 2 when each
    // sleep is exact.
    uint32_t due = recorded - rec.first_recorded;
    for (;;) {
        uint32_t real = Platform_Ticks() - rec.first_real;
        // A pending quit cuts the wait short, and the short sleeps below let it be noticed soon.
        if (real >= due || Platform_Quit_Pending()) return;
        uint32_t wait = due - real;
        Platform_Sleep(wait > 5 ? 5 : wait);
    }
}

}  // namespace

int Recording_Mode() { return rec.mode; }

int Recording_Start(const char* path, const char* version, char* error, int error_size) {
    // Comes before the open, so a running recording or playback is ended even when the new file
    // can't be opened.
    Recording_Stop();
    FILE* out = fopen(path, "w");
    if (!out) {
        if (error && error_size > 0) {
            snprintf(error, (size_t)error_size, "can't write the recording %s: %s", path, strerror(errno));
        }
        return 0;
    }
    rec.out = out;
    snprintf(rec.version, sizeof rec.version, "%s", version ? version : "");
    rec.header_written = 0;
    // Makes the first clock line carry the full tick value, matching the parser's clock, which
    // starts at 0.
    rec.last_written = 0;
    rec.mode = RECORDING_WRITING;
    return 1;
}

int Recording_Parse(const char* text, long size, const char* version, RecordingInfo* info, char* error,
                    int error_size) {
    // Without arrays Parse only checks and counts, so this leaves a running recording or playback
    // alone.
    return Parse(text, size, version, info, nullptr, nullptr, nullptr, error, error_size);
}

int Playback_Start(const char* path, const char* version, int paced, char* error, int error_size) {
    Recording_Stop();
    // Binary mode keeps the byte offsets in the messages true to the file.
    FILE* in = fopen(path, "rb");
    if (!in) {
        if (error && error_size > 0) {
            snprintf(error, (size_t)error_size, "can't open the recording %s: %s", path, strerror(errno));
        }
        return 0;
    }
    char* text = nullptr;
    long size = 0;
    if (fseek(in, 0, SEEK_END) == 0) size = ftell(in);
    // The tests run in order and stop at the first failure, so text is still null at the free
    // below if no memory was obtained. The extra byte gives an empty file a real allocation; Parse
    // then refuses it.
    if (size < 0 || fseek(in, 0, SEEK_SET) != 0 || !(text = (char*)malloc((size_t)size + 1)) ||
        fread(text, 1, (size_t)size, in) != (size_t)size) {
        fclose(in);
        free(text);
        if (error && error_size > 0) snprintf(error, (size_t)error_size, "can't read the recording %s", path);
        return 0;
    }
    fclose(in);
    int ok = Playback_Load(text, size, version, paced, error, error_size);
    // The events were copied into their own arrays, so the text isn't needed after loading.
    free(text);
    return ok;
}

int Playback_Load(const char* text, long size, const char* version, int paced, char* error, int error_size) {
    Recording_Stop();
    // At most one event and one key count per line, and a key per two bytes of text.
    long lines = 1;
    // Starting from 1 keeps the allocations non-empty for text without a newline.
    for (long i = 0; i < size; i++) lines += text[i] == '\n';
    rec.kinds = (unsigned char*)malloc((size_t)lines);
    rec.values = (uint32_t*)malloc((size_t)lines * sizeof(uint32_t));
    rec.keys = (unsigned char*)malloc((size_t)(lines + size / 2 + 1));
    RecordingInfo info;
    int ok = rec.kinds && rec.values && rec.keys &&
             Parse(text, size, version, &info, rec.kinds, rec.values, rec.keys, error, error_size);
    if (!ok) {
        // The mode is still RECORDING_NONE here from the stop above, so after a refusal the clock
        // and keyboard come from the platform.
        Free_Playback();
        return 0;
    }
    // Parse raises exactly one of these three counts per event, so the sum is the number of filled
    // entries.
    rec.event_count = info.polls + info.readings + info.focus_losses;
    rec.next = 0;
    rec.pixel_format = info.pixel_format;
    rec.paced = paced;
    rec.finished = 0;
    rec.started_pacing = 0;
    rec.last_reading = 0;
    rec.format_checked = 0;
    rec.problem[0] = 0;
    rec.mode = RECORDING_PLAYING;
    return 1;
}

// The text outlives Recording_Stop and is cleared only by the next successful load, so it can
// still be shown after the playback was stopped.
const char* Playback_Problem() { return rec.problem; }

int Playback_Pixel_Format() { return rec.mode == RECORDING_PLAYING ? rec.pixel_format : 0; }

// Set by the request that finds no event left, not by the one that takes the last event.
int Playback_Finished() { return rec.finished; }

// Harmless when nothing runs, which is why each start can call it first. Closing the file also
// writes out clock lines still buffered.
void Recording_Stop() {
    if (rec.out) {
        fclose(rec.out);
        rec.out = nullptr;
    }
    Free_Playback();
    rec.mode = RECORDING_NONE;
    rec.finished = 0;
}

uint32_t Recording_Clock_Reading() {
    if (rec.mode == RECORDING_PLAYING) {
        Check_Format();
        // Once the playback has ended, the clock goes on a millisecond a reading: the wait
        // the game stands in (the running frame's, a toggle's) comes to its end, and the
        // quit the end asked for is taken. A clock that stood still would hold such a
        // wait for ever.
        if (rec.finished) return ++rec.last_reading;
        // The event is inspected before the cursor moves, so a mismatch leaves it in place for the
        // message to count.
        if (rec.next >= rec.event_count || rec.kinds[rec.next] != EVENT_READING) {
            Left_The_Course("clock reading");
            return ++rec.last_reading;
        }
        uint32_t value = rec.values[rec.next++];
        // The wait comes before the return, so the game itself is held up and its frames fall at
        // the recorded times.
        Keep_Pace(value);
        rec.last_reading = value;
        return value;
    }
    uint32_t now = Platform_Ticks();
    if (rec.mode == RECORDING_WRITING) {
        if (!rec.header_written) Write_Header();
        // With the last reading at 5000 and now at 5016 this writes "t 16". Clock lines aren't
        // flushed here; the next poll's flush takes them along.
        fprintf(rec.out, "t %u\n", (unsigned)(uint32_t)(now - rec.last_written));
        rec.last_written = now;
    }
    return now;
}

int Playback_Paced() { return rec.mode == RECORDING_PLAYING && rec.paced; }

void Playback_End() {
    // Does nothing while writing or idle, and sets no problem text, since this end was asked for.
    if (rec.mode == RECORDING_PLAYING) Finish_Playback();
}

int Recording_Keyboard_Poll(unsigned char state[256]) {
    if (rec.mode == RECORDING_PLAYING) {
        Check_Format();
        // Reports a failed poll and leaves state untouched, as does a recorded failure below.
        if (rec.finished) return 0;
        if (rec.next >= rec.event_count ||
            (rec.kinds[rec.next] != EVENT_POLL && rec.kinds[rec.next] != EVENT_FAILED_POLL)) {
            Left_The_Course("keyboard poll");
            return 0;
        }
        long at = rec.next++;
        if (rec.kinds[at] == EVENT_FAILED_POLL) return 0;
        // Points at the poll's count byte, so its keys are entries 1 to keys[0]. For 2, 1, 200 the
        // loop sets state[1] and state[200].
        const unsigned char* keys = rec.keys + rec.values[at];
        memset(state, 0, 256);
        for (int i = 1; i <= keys[0]; i++) state[keys[i]] = 0x80;
        return 1;
    }
    int ok = Platform_Keyboard_Read(state);
    if (rec.mode == RECORDING_WRITING) {
        if (!rec.header_written) Write_Header();
        if (!ok) {
            fputs("x\n", rec.out);
        } else {
            fputc('k', rec.out);
            // Starts at 1 because Parse refuses code 0. Counting upwards yields the ascending
            // order it demands.
            for (int code = 1; code < 256; code++) {
                if (state[code]) fprintf(rec.out, " %d", code);
            }
            fputc('\n', rec.out);
        }
        fflush(rec.out);
    }
    return ok;
}

int Recording_Focus_Lost() {
    if (rec.mode == RECORDING_PLAYING) {
        // A next event of another kind simply means no loss here, so asking never ends the
        // playback. A recorded loss the game doesn't ask for stays next, and the following clock
        // reading or poll then leaves the course.
        if (rec.finished || rec.next >= rec.event_count || rec.kinds[rec.next] != EVENT_FOCUS_LOST) return 0;
        rec.next++;
        return 1;
    }
    int lost = Platform_Focus_Lost();
    // Only a loss is written: a line for each "no" would add nothing, since playback answers no
    // wherever no loss comes next.
    if (lost && rec.mode == RECORDING_WRITING) {
        if (!rec.header_written) Write_Header();
        fputs("f\n", rec.out);
        fflush(rec.out);
    }
    return lost;
}
