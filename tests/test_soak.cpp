// Soak: a long random demo covering every key, played through the real game.
//  - through the replay tool: the run ends normally and the trace holds every completed
//    call (run in the sanitizer build too, where any report fails the run);
//  - in this process: after start-up no heap allocation happens while frames run, and
//    peak memory stays flat from the thousandth frame to the last.
// TAVRELO_SOAK_POLLS sets the demo's length (default 10000; ./soak runs 200000).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "game_support.h"
#include "shell/shell.h"
#include "tools/demo_file.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRELO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAVRELO_ASAN 1
#endif

// ---- Allocation hook (not under AddressSanitizer, which owns malloc) ----------------
namespace {
std::atomic<long> allocations{0};
std::atomic<int> counting{0};
}  // namespace

#ifndef TAVRELO_ASAN
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations++;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
    if (counting.load(std::memory_order_relaxed)) allocations++;
    return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations++;
    return __libc_realloc(p, n);
}
void* memalign(size_t a, size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations++;
    return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) { return memalign(a, n); }
int posix_memalign(void** out, size_t a, size_t n) {
    void* p = memalign(a, n);
    if (!p) return 12;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
#endif

namespace {

using namespace game_test;

long Soak_Polls() {
    const char* v = getenv("TAVRELO_SOAK_POLLS");
    long n = v ? atol(v) : 10000;
    return n > 100 ? n : 100;
}

std::string Make_Demo(const std::string& dir, long polls) {
    std::string path = dir + "/soak.demo";
    std::string cmd = "'" TAVRELO_BUILD_DIR "/make_soak_demo' " + std::to_string(polls) + " 7 > '" + path + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
    return path;
}

class Soak : public GameDir {};

TEST_F(Soak, ReplayOfRandomDemoEndsNormallyWithCompleteTrace) {
    Make_Dir(nullptr);
    long polls = Soak_Polls();
    std::string demo = Make_Demo(dir.string(), polls);
    std::vector<DemoSnapshot> snapshots;
    ASSERT_TRUE(Demo_Load(demo.c_str(), &snapshots));
    polls = (long)snapshots.size();
    std::string trace = (dir / "soak.jsonl").string();
    std::string cmd = "cd '" + dir.string() + "' && '" TAVRELO_BUILD_DIR "/tavrelo-replay' '" + demo +
                      "' --trace '" + trace + "' > /dev/null 2> stderr.txt";
    int rc = system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << "the replay died: " << Read_Whole_File((dir / "stderr.txt").string());
    ASSERT_EQ(WEXITSTATUS(rc), 0) << Read_Whole_File((dir / "stderr.txt").string());

    std::ifstream in(trace);
    std::string line;
    long lines = 0, last_frame = 0, last_polls = 0;
    while (std::getline(in, line)) {
        lines++;
        if (line.compare(0, 9, "{\"frame\":") != 0) continue;
        long frame = atol(line.c_str() + 9);
        ASSERT_EQ(frame, last_frame + 1) << "trace line " << lines;
        last_frame = frame;
        size_t p = line.find("\"polls\":");
        ASSERT_NE(p, std::string::npos);
        last_polls = atol(line.c_str() + p + 8);
        ASSERT_EQ(line.back(), '}');
    }
    EXPECT_EQ(lines, last_frame + 1);   // the init line and one line per call
    // The whole demo was played: the game never left before it ran out.
    EXPECT_GE(last_polls, polls - 20);
    EXPECT_LE(last_polls, polls);
    std::string log = Log();
    EXPECT_EQ(log.substr(log.size() - 27), "\nClosing Error Output File.");
}

// The in-process run: the demo's snapshots through the headless key source.
std::vector<DemoSnapshot> demo;
long frames_run = 0;
long allocations_in_frames = -1;
long rss_at_1000 = 0, rss_at_end = 0;

// Peak resident memory in kB, read with plain system calls: no heap, so the reading
// itself neither counts as an allocation nor grows the heap (under AddressSanitizer even
// freed blocks stay held for a while).
long Peak_Rss_Kb() {
    char text[4096];
    int fd = open("/proc/self/status", O_RDONLY);
    if (fd < 0) return 0;
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n < 0) n = 0;
    text[n] = 0;
    const char* p = strstr(text, "VmHWM:");
    return p ? atol(p + 6) : 0;
}

int Demo_Keys(int poll, unsigned char state[256]) {
    if (poll >= (int)demo.size()) return 0;
    memcpy(state, demo[poll].keys, 256);
    return 1;
}

void Start_Counting() {
    allocations = 0;
    counting = 1;
}

void After_Frame() {
    frames_run++;
    // The frame in which the demo ran out may already have gone into shutdown work.
    if (Headless_Keyboard_Reads() <= (int)demo.size()) allocations_in_frames = allocations.load();
    if (frames_run % 100 == 0) {
        counting = 0;   // reading /proc is the test's own doing
        long rss = Peak_Rss_Kb();
        if (frames_run == 1000) rss_at_1000 = rss;
        if (Headless_Keyboard_Reads() <= (int)demo.size()) rss_at_end = rss;
        counting = 1;
    }
}

TEST_F(Soak, NoAllocationInsideFramesAndFlatPeakMemory) {
    Make_Dir(nullptr);
    ASSERT_TRUE(Demo_Load(Make_Demo(dir.string(), Soak_Polls()).c_str(), &demo));
    Headless_Set_Key_Source(Demo_Keys);
    Shell_Set_Hooks(Start_Counting, After_Frame);
    int status = Shell_Run();
    counting = 0;
    Shell_Set_Hooks(nullptr, nullptr);
    EXPECT_EQ(status, 0);
    ASSERT_GT(frames_run, 1000);
#ifndef TAVRELO_ASAN
    EXPECT_EQ(allocations_in_frames, 0) << "heap allocations while frames ran";
#endif
    // Peak resident memory does not grow between the thousandth frame and the last
    // (sampled every hundred frames; shutdown's own work comes after).
    EXPECT_LE(rss_at_end - rss_at_1000, 1024) << rss_at_1000 << " kB then " << rss_at_end << " kB";
    printf("soak: %ld frames, peak memory %ld kB at frame 1000 and %ld kB at the end\n", frames_run,
           rss_at_1000, rss_at_end);
}

}  // namespace
