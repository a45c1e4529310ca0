// The game's running frame: the real game on the headless backend (its virtual clock
// makes the 33 ms pacing wait free) replaying bench/demos/standard.demo, which flies
// across the whole field through every kind of entity. Reports the median and 99th
// percentile of the running frame (from its first step to its presentation) and the
// median time of each stage, in microseconds. Also: start-up, from the first call to
// the intro's first presentation, with the colour lookup table and the mesh loading
// measured apart.
//
// The yardstick of the frame is three full-screen 16-bit fills with plain 16-byte
// stores of an image of its own, timed between the demo's runs so that it sees the
// same machine as the frames around it (timed between frames instead, it would push
// the game's own image and data out of the caches and slow the frames it measures);
// the report gives their ratio.
#include <benchmark/benchmark.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/triangle_sets.h"
#include "display/display.h"
#include "game/game.h"
#include "input/input.h"
#include "models/models.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "tools/demo_file.h"

namespace {

double Now_Us() { return Bench_Now_Us(); }

std::string build_dir;

// Runs in a private directory holding links to the build's assets, so the log goes there.
bool Enter_Work_Dir() {
    char exe[PATH_MAX] = {0};
    if (readlink("/proc/self/exe", exe, sizeof exe - 1) <= 0) return false;
    build_dir = exe;
    build_dir = build_dir.substr(0, build_dir.rfind('/'));   // build/bench
    build_dir = build_dir.substr(0, build_dir.rfind('/'));   // build
    static std::string dir;
    if (!dir.empty()) return chdir(dir.c_str()) == 0;
    char pattern[] = "/tmp/tavrelo_bench_XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir = pattern;
    if (symlink((build_dir + "/VEKmesh").c_str(), (dir + "/VEKmesh").c_str()) != 0) return false;
    if (symlink((build_dir + "/VEKsound").c_str(), (dir + "/VEKsound").c_str()) != 0) return false;
    return chdir(dir.c_str()) == 0;
}

std::vector<DemoSnapshot> demo;

int Demo_Keys(int poll, unsigned char state[256]) {
    if (poll >= (int)demo.size()) return 0;
    memcpy(state, demo[poll].keys, 256);
    return 1;
}

// ---- Stage timing ------------------------------------------------------------------
const char* const stage_names[GAME_STAGE_COUNT] = {
    "fills", "update", "submit_cull", "backface", "lighting", "camera", "sort",
    "project_screen", "text", "draw", "help_text", "present", "end"};

double stage_start[GAME_STAGE_COUNT];
int stages_seen = 0;
std::vector<double> frame_us;
std::vector<double> stage_us[GAME_STAGE_COUNT];
std::vector<double> three_fills_us;

enum { YARDSTICK_SAMPLES = 200 };   // after each run of the demo

// Three fills of a whole 1024 x 768 image of its own, row by row.
double Time_Three_Fills() {
    static uint16_t* image = nullptr;
    if (!image) image = (uint16_t*)aligned_alloc(64, BENCH_PITCH * BENCH_H);
    double t0 = Now_Us();
    for (int fill = 0; fill < 3; fill++) {
        for (int y = 0; y < BENCH_H; y++) Plain_Span(image + y * (BENCH_PITCH / 2), (uint16_t)(0x1111 * (fill + 1)), BENCH_W);
        benchmark::ClobberMemory();
    }
    return Now_Us() - t0;
}

void On_Stage(int stage) {
    stage_start[stage] = Now_Us();
    stages_seen |= 1 << stage;
    if (stage == GAME_STAGE_END && stages_seen == (1 << GAME_STAGE_COUNT) - 1) {
        frame_us.push_back(stage_start[GAME_STAGE_END] - stage_start[GAME_STAGE_FILLS]);
        for (int s = 0; s < GAME_STAGE_END; s++) stage_us[s].push_back(stage_start[s + 1] - stage_start[s]);
    }
    if (stage == GAME_STAGE_END) stages_seen = 0;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = (size_t)(p * (double)(v.size() - 1) + 0.5);
    return v[i];
}

void BM_Frame_Standard_Demo(benchmark::State& state) {
    if (!Enter_Work_Dir()) {
        state.SkipWithError("no working directory with the assets");
        return;
    }
    demo.clear();
    if (!Demo_Load((std::string(TAVRELO_SOURCE_DIR) + "/bench/demos/standard.demo").c_str(), &demo)) {
        state.SkipWithError("cannot read the standard demo");
        return;
    }
    frame_us.clear();
    three_fills_us.clear();
    for (auto& v : stage_us) v.clear();
    long polys = 0, frames = 0;
    for (auto _ : state) {
        Headless_Reset();
        Headless_Set_Key_Source(Demo_Keys);
        num_materials = 0;
        game_stage_hook = On_Stage;
        Shell_Run();
        game_stage_hook = nullptr;
        polys += triangle_calls;
        frames++;
        for (int i = 0; i < YARDSTICK_SAMPLES; i++) three_fills_us.push_back(Time_Three_Fills());
    }
    state.counters["frames"] = (double)frame_us.size();
    state.counters["median_us"] = Percentile(frame_us, 0.5);
    state.counters["p99_us"] = Percentile(frame_us, 0.99);
    state.counters["three_fills_us"] = Percentile(three_fills_us, 0.5);
    double fills = Percentile(three_fills_us, 0.5);
    state.counters["frame_per_three_fills"] = fills > 0 ? Percentile(frame_us, 0.5) / fills : 0;
    for (int s = 0; s < GAME_STAGE_END; s++) {
        state.counters[std::string("stage_") + stage_names[s] + "_us"] = Percentile(stage_us[s], 0.5);
    }
}

// ---- Start-up ------------------------------------------------------------------------
double first_present_us = 0;
void On_Present(const uint16_t*, int, int, int, int, int number) {
    if (number == 1) first_present_us = Now_Us();
}

int Esc_Then_End(int poll, unsigned char state[256]) {
    if (poll > 0) return 0;
    memset(state, 0, 256);
    state[KEY_ESCAPE] = 0x80;
    return 1;
}

void BM_Startup_To_Intro(benchmark::State& state) {
    if (!Enter_Work_Dir()) {
        state.SkipWithError("no working directory with the assets");
        return;
    }
    std::vector<double> total, lookup, meshes;
    for (auto _ : state) {
        Headless_Reset();
        Headless_Set_Key_Source(Esc_Then_End);
        Headless_Set_Present_Hook(On_Present);
        num_materials = 0;
        first_present_us = 0;
        double t0 = Now_Us();
        Game_Init();
        if (first_present_us > 0) total.push_back(first_present_us - t0);
        Game_Shutdown();
        Headless_Set_Present_Hook(nullptr);

        // The two big parts of it, on their own.
        double a = Now_Us();
        Build_Rgb_Lookup(16, palette, rgb_lookup);
        double b = Now_Us();
        num_materials = 0;
        Load_Meshes();
        double c = Now_Us();
        lookup.push_back(b - a);
        meshes.push_back(c - b);
    }
    state.counters["to_intro_us"] = Percentile(total, 0.5);
    state.counters["rgb_lookup_us"] = Percentile(lookup, 0.5);
    state.counters["load_meshes_us"] = Percentile(meshes, 0.5);
}

}  // namespace

BENCHMARK(BM_Frame_Standard_Demo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Startup_To_Intro)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
