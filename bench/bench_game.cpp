// The game's running frame on the headless backend with the real assets: the whole
// of Game_Frame (keyboard, motion, hit tests, submission of every entity and the
// marker field, lighting, sort, projection, drawing, text and presentation). The
// virtual clock makes the 33 ms pacing wait free, so the time is the frame's work.
// Reported per frame as the median in microseconds, standing still and while driving
// and turning.
#include <benchmark/benchmark.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "input/input.h"
#include "platform/headless/headless.h"

namespace {

int drive = 0;

// Esc for the intro; afterwards Y is always down, which the running state ignores and
// which answers a game-over prompt, so a long run never stops at one.
int Bench_Keys(int poll, unsigned char state[256]) {
    memset(state, 0, 256);
    if (poll == 0) {
        state[DIK_ESCAPE] = 0x80;
        return 1;
    }
    state[DIK_Y] = 0x80;
    if (drive) {
        state[DIK_UP] = 0x80;
        state[DIK_RIGHT] = 0x80;
    }
    return 1;
}

// A private working directory with the build's assets, so the log goes there.
std::string Enter_Work_Dir() {
    char exe[PATH_MAX] = {0};
    if (readlink("/proc/self/exe", exe, sizeof exe - 1) <= 0) return "";
    std::string build = exe;
    build = build.substr(0, build.rfind('/'));   // build/bench
    build = build.substr(0, build.rfind('/'));   // build
    char pattern[] = "/tmp/tavrelo_bench_XXXXXX";
    if (!mkdtemp(pattern)) return "";
    std::string dir = pattern;
    if (symlink((build + "/VEKmesh").c_str(), (dir + "/VEKmesh").c_str()) != 0) return "";
    if (symlink((build + "/VEKsound").c_str(), (dir + "/VEKsound").c_str()) != 0) return "";
    if (chdir(dir.c_str()) != 0) return "";
    return dir;
}

double Now_Us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

void Run_Frames(benchmark::State& state, int driving) {
    std::string dir = Enter_Work_Dir();
    if (dir.empty()) {
        state.SkipWithError("no working directory with the assets");
        return;
    }
    Headless_Reset();
    Headless_Set_Key_Source(Bench_Keys);
    drive = driving;
    if (Game_Init() != 1) {
        state.SkipWithError("start-up failed");
        Game_Shutdown();
        return;
    }
    Game_Frame();   // the reset
    for (int i = 0; i < 40; i++) Game_Frame();   // past the respawn

    std::vector<double> times;
    times.reserve(1 << 16);
    for (auto _ : state) {
        double t0 = Now_Us();
        Game_Frame();
        double t1 = Now_Us();
        if (times.size() < times.capacity()) times.push_back(t1 - t0);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["median_us"] = times[times.size() / 2];
    Game_Shutdown();
    std::string log = dir + "/Tavrelo.err";
    unlink(log.c_str());
    unlink((dir + "/VEKmesh").c_str());
    unlink((dir + "/VEKsound").c_str());
    rmdir(dir.c_str());
}

void BM_Game_Frame_Standing(benchmark::State& state) { Run_Frames(state, 0); }
void BM_Game_Frame_Driving(benchmark::State& state) { Run_Frames(state, 1); }

}  // namespace

BENCHMARK(BM_Game_Frame_Standing)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_Game_Frame_Driving)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK_MAIN();
