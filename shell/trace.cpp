// The replay trace (its form is in trace.h), written by the replay tool and by the game.
#include "shell/trace.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "display/display.h"
#include "game/game.h"
#include "input/input.h"
#include "models/models.h"
#include "pipeline/pipeline.h"
#include "sound/sound.h"

namespace {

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

// The line being built, in a fixed buffer (the game may write its trace as it runs, and
// allocates nothing while it plays). Text that does not fit is cut; a sound list long
// enough for that has never been seen.
enum { TRACE_LINE_SIZE = 1 << 17 };
char line[TRACE_LINE_SIZE];
size_t line_length = 0;
char num[32];

void Put(const char* text) {
    size_t n = strlen(text);
    if (n > sizeof line - 2 - line_length) n = sizeof line - 2 - line_length;
    memcpy(line + line_length, text, n);
    line_length += n;
}
void Put_Int(long long v) {
    snprintf(num, sizeof num, "%lld", v);
    Put(num);
}
void Put_Float(float v) { Put(F(v, num)); }

void Start_Line() {
    line_length = 0;
    Put("{");
}

void Put_Key(const char* key) {
    Put(line_length > 1 ? ",\"" : "\"");
    Put(key);
    Put("\":");
}

void Write_Line() {
    line[line_length++] = '}';
    line[line_length++] = '\n';
    fwrite(line, 1, line_length, trace);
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

}  // namespace

void Trace_After_Init(int ran_out) {
    sound_call_count = 0;
    // A run whose input ran out inside the intro never reached the game.
    if (!trace || ran_out) return;
    Start_Line();
    Put_Key("init");
    Put("1");
    Put_Key("seed");
    Put_Int(app.start_seed);
    Put_Key("polls");
    Put_Int(keyboard_polls);
    Put_Key("radii");
    Put("{");
    for (int k = 0; k < KIND_COUNT; k++) Put_Radii(entity_kinds[k].name, *entity_kinds[k].mesh, k == 0);
    Put("}");
    Write_Line();
}

namespace {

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

}  // namespace

void Trace_After_Frame(int ran_out) {
    frames++;
    int calls = sound_call_count;
    sound_call_count = 0;
    // The call in which the input ran out did not complete as it was meant to.
    if (!trace || ran_out) return;
    Start_Line();
    Put_Key("frame");
    Put_Int(frames);
    Put_Key("polls");
    Put_Int(keyboard_polls);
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
    Put("[");
    for (int order = 0, written = 0; order < KIND_COUNT; order++) {
        for (const EntityKind& kind : entity_kinds) {
            if (!kind.left || kind.left_order != order) continue;
            if (written++) Put(",");
            Put_Int(*kind.left);
        }
    }
    Put("]");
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


int Trace_Open(const char* path) {
    Trace_Close();
    trace = fopen(path, "w");
    if (!trace) return 0;
    frames = 0;
    sound_call_count = 0;
    Sound_Set_Observer(Record_Sound);
    return 1;
}

void Trace_Close() {
    if (!trace) return;
    fclose(trace);
    trace = nullptr;
    Sound_Set_Observer(nullptr);
}
