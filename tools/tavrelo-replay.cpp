// Replays a demo: the real game (Game_Init with the intro, every Game_Frame,
// Game_Shutdown, through the shell's own loop) on the headless backend, with one key
// snapshot per keyboard poll taken from a text file, on the virtual clock. Writes a
// JSON Lines trace of the game's state after every frame and, on request, PNG pictures
// of the presented images; or, with --frame-times, the cost of the running frame.
//
//   tavrelo-replay DEMO [--trace FILE] [--shots DIR] [--every N] [--pixel-format 15|16]
//                       [--frame-times]
//
// Run from the directory that holds VEKmesh/ and VEKsound/. Exit status: the shell's
// (0 after a normal end), 2 for a bad command line or a malformed demo.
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
#include "platform/platform.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "tools/demo_file.h"
#include "platform/png_file.h"

namespace {

std::vector<DemoSnapshot> demo;
int demo_ran_out = 0;
int polls = 0;

int Demo_Source(int poll, unsigned char state[256]) {
    if (poll >= (int)demo.size()) {
        demo_ran_out = 1;
        return 0;
    }
    memcpy(state, demo[poll].keys, 256);
    polls = poll + 1;
    return 1;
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

// Writes the image as 8-bit RGB.
void Write_Png(const uint16_t* pixels, int pitch, int width, int height, int format, int number) {
    if (shots_dir.empty() || (number - 1) % shots_every != 0) return;
    char name[64];
    snprintf(name, sizeof name, "/%06d.png", number);
    std::string path = shots_dir + name;
    if (!Png_Write_Image16(path.c_str(), pixels, pitch, width, height, format)) {
        fprintf(stderr, "tavrelo-replay: can't write %s: %s\n", path.c_str(), strerror(errno));
    }
}

// ---- Trace -------------------------------------------------------------------------

FILE* trace = nullptr;
int frames = 0;

// Formats a float the way the trace wants it: "%.9g", non-finite values as strings.
const char* F(float v, char* buf) {
    if (isnan(v)) return "\"nan\"";
    if (isinf(v)) return v > 0 ? "\"inf\"" : "\"-inf\"";
    snprintf(buf, 32, "%.9g", (double)v);
    return buf;
}

// Sound calls of the frame being run, in order.
struct SoundCall {
    int call, id, flags;
};
SoundCall sound_calls[4096];
int sound_call_count = 0;

void Record_Sound(int call, int id, int play_flags) {
    if (sound_call_count < (int)(sizeof sound_calls / sizeof sound_calls[0])) {
        sound_calls[sound_call_count++] = SoundCall{call, id, play_flags};
    }
}

// Appends text to the line being built.
std::string out;
char num[32];

void Put(const char* text) { out += text; }
void Put_Int(long long v) {
    snprintf(num, sizeof num, "%lld", v);
    out += num;
}
void Put_Float(float v) { out += F(v, num); }

void Put_Key(const char* key) {
    out += out.size() > 1 ? ",\"" : "\"";
    out += key;
    out += "\":";
}

void Write_Line() {
    out += "}\n";
    fputs(out.c_str(), trace);
    fflush(trace);
}

void Put_Radii(const char* name, const MeshObject& mesh, int first) {
    if (!first) Put(",");
    Put("\"");
    Put(name);
    Put("\":[");
    Put_Float(mesh.mean_radius);
    Put(",");
    Put_Float(mesh.bound_radius);
    Put("]");
}

void After_Init() {
    sound_call_count = 0;
    // A demo that runs out inside the intro never reached the game.
    if (!trace || demo_ran_out) return;
    out = "{";
    Put_Key("init");
    Put("1");
    Put_Key("seed");
    Put_Int(app.start_seed);
    Put_Key("polls");
    Put_Int(Headless_Keyboard_Reads());
    Put_Key("radii");
    Put("{");
    for (int k = 0; k < KIND_COUNT; k++) Put_Radii(entity_kinds[k].name, *entity_kinds[k].mesh, k == 0);
    Put("}");
    Write_Line();
}

// Writes a list of values: 'i' an int, 'f' a float.
void Put_List(const char* kinds, ...) {
    va_list ap;
    va_start(ap, kinds);
    Put("[");
    for (const char* k = kinds; *k; k++) {
        if (k != kinds) Put(",");
        if (*k == 'i') {
            Put_Int(va_arg(ap, int));
        } else {
            Put_Float((float)va_arg(ap, double));
        }
    }
    Put("]");
    va_end(ap);
}

// Writes one entity table as a list of lists: of each member the fields its kind names.
void Put_Table(const EntityKind& kind) {
    Put_Key(kind.trace_key);
    Put("[");
    for (int i = 0; i < kind.count; i++) {
        const GameEntity& e = kind.members[i];
        if (i) Put(",");
        Put("[");
        for (const char* f = kind.trace_fields; *f; f++) {
            if (f != kind.trace_fields) Put(",");
            switch (*f) {
            case 's': Put_Int(e.state); break;
            case 'c': Put_Int(e.counter); break;
            case 'x': Put_Float(e.pos.x); break;
            case 'y': Put_Float(e.pos.y); break;
            case 'z': Put_Float(e.pos.z); break;
            case 'X': Put_Float(e.vel.x); break;
            case 'Z': Put_Float(e.vel.z); break;
            case 'r': Put_Float(e.rot.y); break;
            case 't': Put_Int(e.track_count); break;
            default: Put("null"); break;
            }
        }
        Put("]");
    }
    Put("]");
}

void After_Frame() {
    frames++;
    int calls = sound_call_count;
    sound_call_count = 0;
    // The call in which the demo ran out did not complete as the demo meant it.
    if (!trace || demo_ran_out) return;
    out = "{";
    Put_Key("frame");
    Put_Int(frames);
    Put_Key("polls");
    Put_Int(Headless_Keyboard_Reads());
    Put_Key("game_state");
    Put_Int(app.game_state);
    Put_Key("frame_start_ms");
    Put_Int(frame_start_ms);
    Put_Key("lives");
    Put_Int(game.lives);
    Put_Key("score");
    Put_Int(game.score);
    Put_Key("donut_count");
    Put_Int(game.donut_count);
    Put_Key("left");
    Put_List("iiii", level.clouds_left, level.balls_left, level.bees_left, level.donuts_left);
    Put_Key("camera");
    Put_List("ffff", camera.position.x, camera.position.y, camera.position.z, camera.angles.y);
    Put_Key("ship");
    Put_List("iiffff", level.ship.state, level.ship.counter, level.ship.pos.x, level.ship.pos.y, level.ship.pos.z, level.ship.vel.y);
    Put_Key("yaw_lead");
    Put_Float(app.yaw_lead);
    Put_Key("jump_state");
    Put_Int(level.jump_state);
    Put_Key("volley_state");
    Put_Int(level.volley_state);
    Put_Key("counts");
    Put_List("iiii", app.esc_count, app.pause_count, app.action_count, app.toggle_count);
    Put_Key("switches");
    Put_List("iiiii", app.wireframe_on, app.backface_on, app.lighting_on, app.help_on, app.zsort_on);
    Put_Key("lights");
    Put_List("iiii", lights[0].state, lights[1].state, lights[2].state, lights[3].state);
    Put_Key("light_angles");
    Put_List("ff", app.point_light_angle, app.spot_light_angle);
    Put_Key("up_shot");
    Put_List("iifff", level.up_shot.state, level.up_shot.counter, level.up_shot.pos.x, level.up_shot.pos.y, level.up_shot.pos.z);
    Put_Key("forward_shot");
    Put_List("ifff", level.forward_shot.state, level.forward_shot.pos.x, level.forward_shot.pos.y, level.forward_shot.pos.z);
    for (int order = 0; order < KIND_COUNT; order++) {
        for (const EntityKind& kind : entity_kinds) {
            if (kind.trace_order == order) Put_Table(kind);
        }
    }
    Put_Key("triangle_calls");
    Put_Int(triangle_calls);
    Put_Key("render_polys");
    Put_Int(render_list.poly_count);
    Put_Key("reseed");
    Put_Int(app.last_seed);
    Put_Key("sounds");
    Put("[");
    for (int i = 0; i < calls; i++) {
        if (i) Put(",");
        if (sound_calls[i].call == SOUND_OBSERVED_PLAY) {
            Put("[\"play\",");
            Put_Int(sound_calls[i].id);
            Put(",");
            Put_Int(sound_calls[i].flags);
            Put("]");
        } else {
            Put("[\"stop\",");
            Put_Int(sound_calls[i].id);
            Put("]");
        }
    }
    Put("]");
    Write_Line();
}

}  // namespace

int main(int argc, char** argv) {
    const char* demo_path = nullptr;
    const char* trace_path = nullptr;
    int format = 16;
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
                format = 15;
            } else if (strcmp(v, "16") == 0) {
                format = 16;
            } else {
                fprintf(stderr, "tavrelo-replay: --pixel-format is 15 or 16\n");
                return 2;
            }
        } else if (strcmp(a, "--frame-times") == 0) {
            frame_times = 1;
        } else if (a[0] != '-' && !demo_path) {
            demo_path = a;
        } else {
            fprintf(stderr,
                    "usage: tavrelo-replay DEMO [--trace FILE] [--shots DIR] [--every N] "
                    "[--pixel-format 15|16] [--frame-times]\n");
            return 2;
        }
    }
    if (!demo_path) {
        fprintf(stderr,
                "usage: tavrelo-replay DEMO [--trace FILE] [--shots DIR] [--every N] "
                "[--pixel-format 15|16] [--frame-times]\n");
        return 2;
    }
    if (!Demo_Load(demo_path, &demo)) return 2;
    if (!shots_dir.empty() && mkdir(shots_dir.c_str(), 0777) != 0 && errno != EEXIST) {
        fprintf(stderr, "tavrelo-replay: can't make %s: %s\n", shots_dir.c_str(), strerror(errno));
        return 2;
    }
    if (trace_path) {
        trace = fopen(trace_path, "w");
        if (!trace) {
            fprintf(stderr, "tavrelo-replay: can't write %s: %s\n", trace_path, strerror(errno));
            return 2;
        }
    }

    Headless_Reset();
    Headless_Set_Pixel_Format(format);
    Headless_Set_Key_Source(Demo_Source);
    Headless_Set_Present_Hook(Write_Png);
    Sound_Set_Observer(Record_Sound);
    Shell_Set_Hooks(After_Init, After_Frame);
    if (frame_times) {
        frame_us.reserve(1 << 16);   // no allocation inside the frames timed
        game_stage_hook = Time_Stage;
    }
    int status = Shell_Run();
    game_stage_hook = nullptr;
    if (trace) fclose(trace);
    if (frame_times) Print_Frame_Times();
    return status;
}
