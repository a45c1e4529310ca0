// Replays a demo or a recording of live play: the real game (Game_Init with the intro,
// every Game_Frame, Game_Shutdown, through the shell's own loop) on the headless
// backend, with one key snapshot per keyboard poll taken from a demo's text on the
// virtual clock, or every keyboard poll and clock reading taken from a recording. Writes
// a JSON Lines trace of the game's state after every frame and, on request, PNG pictures
// of the presented images or a digest of each (one line per presentation: its number and
// a 64-bit digest of its size, format and pixels, in hex); or, with --frame-times, the
// cost of the running frame.
//
//   tavrelo-replay DEMO|RECORDING [--trace FILE] [--shots DIR] [--every N]
//                  [--digests FILE] [--pixel-format 15|16] [--frame-times]
//
// Run from the directory that holds VEKmesh/ and VEKsound/. A recording plays in the
// pixel format it was recorded in. Exit status: the shell's (0 after a normal end), 2
// for a bad command line, a malformed demo or a refused recording.
#include <errno.h>
#include <math.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/display.h"
#include "game/game.h"
#include "models/models.h"
#include "pipeline/pipeline.h"
#include "platform/headless/headless.h"
#include "display/pixel.h"
#include "display/recording.h"
#include "platform/platform.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "shell/trace.h"
#include "sound/sound.h"
#include "tools/demo_file.h"
#include "platform/png_file.h"

namespace {

std::vector<DemoSnapshot> demo;
int demo_ran_out = 0;

int Demo_Source(int poll, unsigned char state[256]) {
    if (poll >= (int)demo.size()) {
        demo_ran_out = 1;
        return 0;
    }
    memcpy(state, demo[poll].keys, 256);
    return 1;
}

// The run's input ran out: the demo's snapshots or the recording's readings.
int Ran_Out() { return demo_ran_out || Playback_Finished(); }

void After_Init() { Trace_After_Init(Ran_Out()); }
void After_Frame() { Trace_After_Frame(Ran_Out()); }

// 1 when the file begins as a recording of live play does.
int Is_Recording(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    char head[20] = {0};
    size_t n = fread(head, 1, sizeof head - 1, f);
    fclose(f);
    return n >= 17 && memcmp(head, "Tavrelo recording", 17) == 0;
}

// ---- Frame times -------------------------------------------------------------------

// The running frame from its first stage to its presentation (the wait after it is the
// virtual clock's and costs nothing), on the machine's monotonic clock: the same measure
// as the frame benchmark's, so that the native and the web tool can be set side by side.
std::vector<double> frame_us;
double frame_began_us = -1;

double Now_Us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

void Time_Stage(int stage) {
    if (stage == GAME_STAGE_FILLS) {
        frame_began_us = Now_Us();
    } else if (stage == GAME_STAGE_END && frame_began_us >= 0) {
        frame_us.push_back(Now_Us() - frame_began_us);
        frame_began_us = -1;
    }
}

// One line of JSON on stdout: the frame count, the median and the 99th percentile.
void Print_Frame_Times() {
    std::vector<double> v = frame_us;
    std::sort(v.begin(), v.end());
    double median = v.empty() ? 0 : v[v.size() / 2];
    double p99 = v.empty() ? 0 : v[(size_t)(0.99 * (double)(v.size() - 1) + 0.5)];
    printf("{\"frames\": %d, \"median_us\": %.1f, \"p99_us\": %.1f}\n", (int)v.size(), median, p99);
}

// ---- PNG pictures ------------------------------------------------------------------

std::string shots_dir;
int shots_every = 1;

FILE* digests = nullptr;

// A digest of one image: FNV-1a's steps over 64-bit words, from its size and format
// through every row's pixels. Any pixel changed changes it (short of a collision).
uint64_t Image_Digest(const uint16_t* pixels, int pitch, int width, int height, int format) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto step = [&h](uint64_t word) { h = (h ^ word) * 0x100000001b3ull; };
    step((uint64_t)width << 32 | (uint64_t)height);
    step((uint64_t)format);
    for (int y = 0; y < height; y++) {
        const unsigned char* row = (const unsigned char*)pixels + (size_t)y * pitch;
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            uint64_t word;
            memcpy(&word, row + (size_t)x * 2, 8);
            step(word);
        }
        for (; x < width; x++) {
            uint16_t pixel;
            memcpy(&pixel, row + (size_t)x * 2, 2);
            step(pixel);
        }
    }
    return h;
}

// Each presented image: its digest, and (every N-th) the image as 8-bit RGB.
void Keep_Picture(const uint16_t* pixels, int pitch, int width, int height, int format, int number) {
    if (digests) {
        fprintf(digests, "%d %016llx\n", number,
                (unsigned long long)Image_Digest(pixels, pitch, width, height, format));
    }
    if (shots_dir.empty() || (number - 1) % shots_every != 0) return;
    char name[64];
    snprintf(name, sizeof name, "/%06d.png", number);
    std::string path = shots_dir + name;
    if (!Png_Write_Image16(path.c_str(), pixels, pitch, width, height, format)) {
        fprintf(stderr, "tavrelo-replay: can't write %s: %s\n", path.c_str(), strerror(errno));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* demo_path = nullptr;
    const char* trace_path = nullptr;
    const char* digests_path = nullptr;
    int format = PIXEL_FORMAT_565;
    int frame_times = 0;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (strcmp(a, "--trace") == 0 && i + 1 < argc) {
            trace_path = argv[++i];
        } else if (strcmp(a, "--shots") == 0 && i + 1 < argc) {
            shots_dir = argv[++i];
        } else if (strcmp(a, "--every") == 0 && i + 1 < argc) {
            long n = Demo_Parse_Count(argv[++i], 1000000000L);
            if (n < 1) {
                fprintf(stderr, "tavrelo-replay: --every needs a whole number of at least 1\n");
                return 2;
            }
            shots_every = (int)n;
        } else if (strcmp(a, "--pixel-format") == 0 && i + 1 < argc) {
            const char* v = argv[++i];
            if (strcmp(v, "15") == 0) {
                format = PIXEL_FORMAT_555;
            } else if (strcmp(v, "16") == 0) {
                format = PIXEL_FORMAT_565;
            } else {
                fprintf(stderr, "tavrelo-replay: --pixel-format is 15 or 16\n");
                return 2;
            }
        } else if (strcmp(a, "--digests") == 0 && i + 1 < argc) {
            digests_path = argv[++i];
        } else if (strcmp(a, "--frame-times") == 0) {
            frame_times = 1;
        } else if (a[0] != '-' && !demo_path) {
            demo_path = a;
        } else {
            fprintf(stderr,
                    "usage: tavrelo-replay DEMO|RECORDING [--trace FILE] [--shots DIR] [--every N] "
                    "[--digests FILE] [--pixel-format 15|16] [--frame-times]\n");
            return 2;
        }
    }
    if (!demo_path) {
        fprintf(stderr,
                "usage: tavrelo-replay DEMO|RECORDING [--trace FILE] [--shots DIR] [--every N] "
                "[--digests FILE] [--pixel-format 15|16] [--frame-times]\n");
        return 2;
    }
    // A recording of live play, or a demo.
    int recording = Is_Recording(demo_path);
    if (recording) {
        char error[256];
        if (!Playback_Start(demo_path, Options_Version(), 0, error, (int)sizeof error)) {
            fprintf(stderr, "tavrelo-replay: %s: %s\n", demo_path, error);
            return 2;
        }
        format = Playback_Pixel_Format();
    } else if (!Demo_Load(demo_path, &demo)) {
        return 2;
    }
    if (!shots_dir.empty() && mkdir(shots_dir.c_str(), 0777) != 0 && errno != EEXIST) {
        fprintf(stderr, "tavrelo-replay: can't make %s: %s\n", shots_dir.c_str(), strerror(errno));
        return 2;
    }
    if (digests_path && !(digests = fopen(digests_path, "w"))) {
        fprintf(stderr, "tavrelo-replay: can't write %s: %s\n", digests_path, strerror(errno));
        return 2;
    }
    if (trace_path && !Trace_Open(trace_path)) {
        fprintf(stderr, "tavrelo-replay: can't write %s: %s\n", trace_path, strerror(errno));
        return 2;
    }

    Headless_Reset();
    Headless_Set_Pixel_Format(format);
    if (!recording) Headless_Set_Key_Source(Demo_Source);
    Headless_Set_Present_Hook(Keep_Picture);
    Shell_Set_Hooks(After_Init, After_Frame);
    if (frame_times) {
        frame_us.reserve(1 << 16);   // no allocation inside the frames timed
        game_stage_hook = Time_Stage;
    }
    int status = Shell_Run();
    game_stage_hook = nullptr;
    Trace_Close();
    if (digests && fclose(digests) != 0) {
        fprintf(stderr, "tavrelo-replay: can't write %s: %s\n", digests_path, strerror(errno));
        status = 2;
    }
    digests = nullptr;
    if (Playback_Problem()[0]) {
        fprintf(stderr, "tavrelo-replay: %s: %s\n", demo_path, Playback_Problem());
        status = 1;
    }
    Recording_Stop();
    if (frame_times) Print_Frame_Times();
    return status;
}
